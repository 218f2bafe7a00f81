#pragma once
// An object of a scene: name, tag, own and effective active flags, a transform and components.
// Objects are created with GameObject::Create and owned by the engine; hold them through Ref<GameObject>
// beyond the current frame.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"

namespace Platform {

class Component;

class GameObject : public Object {
public:
    // Creates an active object at the root of the active scene (or of the scene being built).
    static GameObject& Create(std::string name = "GameObject");
    // Creates an active object as the last child of parent, at the identity local pose.
    static GameObject& Create(std::string name, Transform& parent);

    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    // Activation passes down the hierarchy: components below are enabled or disabled accordingly.
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    // The scene of its root object.
    Scene GetScene() const;
    // True between Destroy and the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

    // Components. AddComponent constructs T(args...), attaches it, and (when the object is active and no
    // scene or template is being built) wakes and enables it at once.
    template <class T, class... Args>
    requires std::is_base_of_v<Component, T> T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy())
            return nullptr;
        if (auto* t = GetComponent<T>())
            return t;
        for (Transform* child : transform_.Children())
            if (auto* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (auto* c = t->GetGameObject().GetComponent<T>())
                return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Lookups across every loaded scene (and the persistent set), active objects only, creation order.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // Every object of every loaded scene, in creation order (inactive ones included).
    static std::vector<GameObject*> All();

    // Lookups by type, through the engine's index of components (ComponentIndex.h): what a walk of
    // every object of every loaded scene would find, in the same order, without the walk.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        const auto found = FindOfType(typeid(T), &IsA<T>, includeInactive, true);
        return found.empty() ? nullptr : dynamic_cast<T*>(found.front());
    }
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (Component* c : FindOfType(typeid(T), &IsA<T>, includeInactive, false))
            out.push_back(dynamic_cast<T*>(c));
        return out;
    }

private:
    // The engine's object model: creation, notifications and destruction.
    friend class ObjectLifecycle;
    friend class DestroyQueue;
    friend class Transform;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    template <class T>
    static bool IsA(const Component& c) {
        if constexpr (std::is_base_of_v<T, Component>)
            return true;
        else
            return dynamic_cast<const T*>(&c) != nullptr;
    }
    static std::vector<Component*> FindOfType(const std::type_info& type, bool (*isA)(const Component&),
                                              bool includeInactive, bool firstOnly);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy())
            return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (Transform* child : transform_.Children())
            child->GetGameObject().CollectInChildren(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroyRequested_ = false;
    std::uint64_t sceneId_ = 0;  // meaningful on root objects
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
};

// Requests that the object (with its children) or the component is destroyed at the end of the frame
// (after delaySeconds of game time when given). Until then it still exists and is still found.
void Destroy(GameObject* object, float delaySeconds = 0.0f);
void Destroy(Component* component, float delaySeconds = 0.0f);
inline void Destroy(GameObject& object, float delaySeconds = 0.0f) {
    Destroy(&object, delaySeconds);
}
// Moves the object's root to the persistent set that survives base-scene changes.
void DontDestroyOnLoad(GameObject& object);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return GameObject::FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return GameObject::FindObjectsOfType<T>(includeInactive);
}

}  // namespace Platform
