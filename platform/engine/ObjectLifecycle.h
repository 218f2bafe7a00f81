#pragma once
// Owns every object of one engine, in creation order, and keeps each component's notifications in line
// with its object's state: wake the first time the object is active, enable and disable as the object
// and component flags change, routines stopped when the object goes inactive.
//
// While a scene or template is being built (BeginBuild/EndBuild, nested), changes are only marked; the
// notifications run once the outermost build ends, in creation order, so a builder sets every field
// before anything wakes.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/ComponentIndex.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace Platform {

class Component;
class GameObject;
class RoutineScheduler;
class Transform;

class ObjectLifecycle {
public:
    explicit ObjectLifecycle(RoutineScheduler& routines) : routines_(routines) {}
    ~ObjectLifecycle();
    ObjectLifecycle(const ObjectLifecycle&) = delete;
    ObjectLifecycle& operator=(const ObjectLifecycle&) = delete;

    // A new active object: the last child of parent, or a root object of rootScene.
    GameObject& Create(std::string name, Transform* parent, std::uint64_t rootScene);
    void Attach(GameObject& go, std::unique_ptr<Component> component);
    void SetActive(GameObject& go, bool active);
    void SetEnabled(Component& c, bool enabled);

    // Brings the notifications of the object (and, for SyncTree, everything below it) in line with its
    // state; during a build, only marks them.
    void Sync(GameObject& go);
    void SyncTree(GameObject& go);

    bool Building() const { return buildDepth_ > 0; }
    void BeginBuild();
    void EndBuild();

    // Step 4: each enabled component on an active object gets its first-frame notification (once) and
    // then its per-frame update; components added during the step start next frame.
    void Update(std::span<const std::uint64_t> sceneOrder);
    // Step 6.
    void LateUpdate(std::span<const std::uint64_t> sceneOrder);

    // Moves a root object (with everything below it) to another scene.
    static void MoveToScene(GameObject& root, std::uint64_t scene);
    // The scene of the object's root.
    static std::uint64_t SceneOf(const GameObject& go);
    // Every object, scenes in the given order, creation order within a scene.
    std::vector<GameObject*> InOrder(std::span<const std::uint64_t> sceneOrder) const;
    // Root objects of a scene, in creation order.
    std::vector<GameObject*> Roots(std::uint64_t scene) const;
    // Takes the objects out of the engine's list (they are being freed), keeping the order of the rest.
    std::vector<std::unique_ptr<GameObject>> Remove(const std::vector<GameObject*>& doomed);
    // Frees every object silently, children before parents (engine teardown).
    void FreeAllSilently();
    // Every attached component by type, for the lookups by type.
    ComponentIndex& Index() { return index_; }

    // Runs one notification of a component: an escaping exception is logged with the component's type
    // and object name.
    template <class F>
    static void Notify(Component& c, const char* what, F&& f);

private:
    std::vector<Ref<GameObject>> Snapshot(std::span<const std::uint64_t> sceneOrder) const;
    void SyncNow(GameObject& go);
    void MarkTree(GameObject& go);

    RoutineScheduler& routines_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    ComponentIndex index_;
    int buildDepth_ = 0;
    std::vector<ObjectId> marked_;
};

}  // namespace Platform

#include "platform/engine/Component.h"
#include "platform/engine/Guarded.h"

namespace Platform {

template <class F>
void ObjectLifecycle::Notify(Component& c, const char* what, F&& f) {
    Guarded([&] { return c.TypeName() + " on '" + c.Name() + "': exception in " + what; },
            std::forward<F>(f));
}

}  // namespace Platform
