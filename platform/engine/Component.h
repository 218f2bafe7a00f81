#pragma once
// Base of every behaviour attached to a GameObject. The engine calls the notifications:
//   Awake      once, the first time the object is active (even when the component is disabled)
//   OnEnable   each time the component becomes enabled on an active object
//   Start      once, right before its first Update
//   Update, LateUpdate  every frame while enabled on an active object
//   OnDisable  each time it stops being enabled and active
//   OnDestroy  once, when destroyed (only if it was awake)
// An exception escaping a notification is logged at error level with the component's name, and the frame
// goes on. Routines started here stop when the object is deactivated or destroyed.
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Platform {

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const { return gameObject_->GetTransform(); }
    // The object's name (components have no name of their own).
    const std::string& Name() const { return gameObject_->Name(); }
    // The type's name for log lines (demangled class name unless overridden).
    virtual std::string TypeName() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool IsDestroyRequested() const { return destroyRequested_; }
    bool IsAwake() const { return awoken_; }

    template <class T>
    T* GetComponent() const {
        return gameObject_->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return gameObject_->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        return gameObject_->GetComponentInParent<T>();
    }

    // Runs the routine's first step now and returns its handle. On an inactive object the routine is not
    // started: a warning is logged and the handle reads as done.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    // The engine's object model: attachment, notifications and destruction.
    friend class ObjectLifecycle;
    friend class DestroyQueue;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enableNotified_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool destroyRequested_ = false;
    bool destroyNotified_ = false;
};

}  // namespace Platform
