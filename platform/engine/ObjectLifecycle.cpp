/*
 * Turns changes of object and component state into callbacks by comparing what each component has
 * been told with what it should have been told. Attaching a component or flipping a flag ends in
 * SyncNow, either at once or, during a build, when EndBuild works through the marked ids. Update
 * and LateUpdate walk a snapshot of the scenes and rely on the flags SyncNow leaves behind.
 * Callbacks may destroy, deactivate or extend the very objects being walked, so the loops hold
 * weak handles and check them again after game code has run.
 */
#include "platform/engine/ObjectLifecycle.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/RoutineScheduler.h"

namespace Platform {

ObjectLifecycle::~ObjectLifecycle() {
    FreeAllSilently();
}

GameObject& ObjectLifecycle::Create(std::string name, Transform* parent, std::uint64_t rootScene) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject& go = *owned;
    if (parent) {
        go.transform_.parent_ = parent;
        parent->children_.push_back(&go.transform_);
    } else {
        go.sceneId_ = rootScene;
    }
    objects_.push_back(std::move(owned));
    if (Building())
        marked_.push_back(go.Id());
    return go;
}

// The owner pointer and the entry in components_ must be in place before Sync, because SyncNow
// finds components through that list and may run Awake straight away. Components attached earlier
// are visited again, but their flags already match and they hear nothing.
void ObjectLifecycle::Attach(GameObject& go, std::unique_ptr<Component> component) {
    component->gameObject_ = &go;
    index_.Add(*component);
    go.components_.push_back(std::move(component));
    Sync(go);
}

void ObjectLifecycle::SetActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active)
        return;
    go.activeSelf_ = active;
    SyncTree(go);
}

void ObjectLifecycle::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled)
        return;
    c.enabled_ = enabled;
    // A component not yet attached only records the flag; the Sync in Attach acts on it later.
    if (c.gameObject_)
        Sync(*c.gameObject_);
}

void ObjectLifecycle::Sync(GameObject& go) {
    if (Building())
        marked_.push_back(go.Id());
    else
        SyncNow(go);
}

void ObjectLifecycle::SyncTree(GameObject& go) {
    if (Building()) {
        MarkTree(go);
        return;
    }
    // Callbacks in SyncNow can destroy this object, so its child list is read only if the handle
    // still resolves.
    Ref<GameObject> self(go);
    SyncNow(go);
    if (!self)
        return;
    // The children are copied as handles because a callback may reparent or destroy siblings while
    // the recursion runs, which would invalidate iteration over children_.
    std::vector<Ref<GameObject>> children;
    for (Transform* t : go.transform_.children_)
        children.emplace_back(t->owner_);
    for (auto& child : children)
        if (GameObject* c = child.Get())
            SyncTree(*c);
}

void ObjectLifecycle::SyncNow(GameObject& go) {
    Ref<GameObject> self(go);
    // Walks by index and reads the size each time, since a callback may attach a component and
    // reallocate the vector. The component itself stays put on the heap, so c remains usable.
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (c->destroyNotified_)
            continue;
        if (!c->awoken_ && go.ActiveInHierarchy()) {
            // Set before the call, so a nested sync started from inside Awake does not wake the
            // component twice.
            c->awoken_ = true;
            Notify(*c, "Awake", [c] { c->Awake(); });
        }
        if (!self)
            return;
        // Computed after Awake, which may have disabled the component or deactivated its object. A
        // component that disables itself in Awake gets neither OnEnable nor OnDisable.
        const bool want = go.ActiveInHierarchy() && c->enabled_ && !c->destroyNotified_;
        if (want && !c->enableNotified_) {
            // Flipped before the callback: if OnEnable disables its own component, the nested sync
            // sees true here and sends the matching OnDisable.
            c->enableNotified_ = true;
            Notify(*c, "OnEnable", [c] { c->OnEnable(); });
        } else if (!want && c->enableNotified_) {
            c->enableNotified_ = false;
            Notify(*c, "OnDisable", [c] { c->OnDisable(); });
        }
        if (!self)
            return;
    }
    // Routines stop only when the object is inactive; disabling a single component leaves its
    // routines running.
    if (!go.ActiveInHierarchy())
        for (auto& c : go.components_)
            routines_.StopAll(*c);
}

void ObjectLifecycle::MarkTree(GameObject& go) {
    marked_.push_back(go.Id());
    for (Transform* t : go.transform_.children_)
        MarkTree(*t->owner_);
}

void ObjectLifecycle::BeginBuild() {
    ++buildDepth_;
}

// Pairs with BeginBuild. With two nested builds the first call lowers the depth from 2 to 1 and
// returns; the second reaches 0 and delivers.
void ObjectLifecycle::EndBuild() {
    if (--buildDepth_ > 0)
        return;
    std::vector<ObjectId> list;
    // Emptied before any callback runs, so a build started inside a callback collects its own
    // marks instead of changing the list being walked.
    list.swap(marked_);
    std::sort(list.begin(), list.end(),
              [](const ObjectId& a, const ObjectId& b) { return a.Serial < b.Serial; });
    // Serials are unique, so sorting by them puts repeated marks side by side: serials 7, 3, 7
    // become 3, 7, and each object is synced once.
    list.erase(std::unique(list.begin(), list.end()), list.end());
    for (const ObjectId& id : list)
        if (auto* go = static_cast<GameObject*>(Object::Resolve(id)))
            SyncNow(*go);
}

namespace {

// Calls f on each component of each active object, by index, looking the object up again before each
// call: a notification may destroy or deactivate it, or add components to it.
template <class F>
void ForEachActiveComponent(const std::vector<Ref<GameObject>>& order, F&& f) {
    for (auto& ref : order) {
        for (std::size_t i = 0;; ++i) {
            GameObject* go = ref.Get();
            if (!go || !go->ActiveInHierarchy() || i >= go->Components().size())
                break;
            f(*go->Components()[i]);
        }
    }
}

}  // namespace

std::vector<Ref<GameObject>> ObjectLifecycle::Snapshot(std::span<const std::uint64_t> sceneOrder) const {
    std::vector<Ref<GameObject>> order;
    for (GameObject* go : InOrder(sceneOrder))
        order.emplace_back(go);
    return order;
}

void ObjectLifecycle::Update(std::span<const std::uint64_t> sceneOrder) {
    // Components added during this step first update next frame: they are made from here on, so their
    // serials are at least the next one.
    const std::uint64_t firstNew = Object::NextSerial();
    ForEachActiveComponent(Snapshot(sceneOrder), [&](Component& c) {
        // If the next serial was 50 when the step began, a component created by a callback has 50
        // or more and is skipped for this frame.
        if (c.Serial() >= firstNew || !c.enableNotified_ || c.destroyNotified_)
            return;
        if (!c.started_) {
            Ref<Component> alive(&c);
            // Marked before the call, so Start is not repeated even if it throws or disables the
            // component.
            c.started_ = true;
            Notify(c, "Start", [&c] { c.Start(); });
            // Start may have destroyed, disabled or deactivated its own component; Update must
            // then not follow in this frame.
            if (!alive || !c.enableNotified_ || !c.gameObject_->ActiveInHierarchy())
                return;
        }
        Notify(c, "Update", [&c] { c.Update(); });
    });
}

void ObjectLifecycle::LateUpdate(std::span<const std::uint64_t> sceneOrder) {
    ForEachActiveComponent(Snapshot(sceneOrder), [](Component& c) {
        // Requiring started_ keeps LateUpdate from reaching a component that was enabled after
        // this frame's Update had passed it.
        if (c.started_ && c.enableNotified_ && !c.destroyNotified_)
            Notify(c, "LateUpdate", [&c] { c.LateUpdate(); });
    });
}

void ObjectLifecycle::MoveToScene(GameObject& root, std::uint64_t scene) {
    // Climbs to the root first because SceneOf reads the scene id only there; passing a child
    // therefore moves its whole tree.
    root.GetTransform().Root().GetGameObject().sceneId_ = scene;
}

std::uint64_t ObjectLifecycle::SceneOf(const GameObject& go) {
    const Transform* t = &go.transform_;
    while (t->parent_)
        t = t->parent_;
    return t->owner_->sceneId_;
}

std::vector<GameObject*> ObjectLifecycle::InOrder(std::span<const std::uint64_t> sceneOrder) const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    // Each object's scene is looked up once (a walk to its root), then the scenes are taken in turn.
    std::vector<std::size_t> rank;
    rank.reserve(objects_.size());
    for (const auto& go : objects_) {
        // An object whose scene is not listed gets the rank sceneOrder.size() and is left out.
        // With the order {5, 2}, scene 5 ranks 0, scene 2 ranks 1 and scene 9 ranks 2, which the
        // loop below never reaches.
        const auto at = std::find(sceneOrder.begin(), sceneOrder.end(), SceneOf(*go));
        rank.push_back(static_cast<std::size_t>(at - sceneOrder.begin()));
    }
    for (std::size_t scene = 0; scene < sceneOrder.size(); ++scene)
        for (std::size_t i = 0; i < objects_.size(); ++i)
            if (rank[i] == scene)
                out.push_back(objects_[i].get());
    return out;
}

std::vector<GameObject*> ObjectLifecycle::Roots(std::uint64_t scene) const {
    std::vector<GameObject*> out;
    for (const auto& go : objects_)
        if (!go->transform_.parent_ && go->sceneId_ == scene)
            out.push_back(go.get());
    return out;
}

// Ownership passes to the caller, so the objects are destroyed when the returned vector is.
// Removing B and D from A, B, C, D leaves A, C and returns B, D.
std::vector<std::unique_ptr<GameObject>> ObjectLifecycle::Remove(const std::vector<GameObject*>& doomed) {
    auto it =
        std::stable_partition(objects_.begin(), objects_.end(), [&](const std::unique_ptr<GameObject>& o) {
            return std::find(doomed.begin(), doomed.end(), o.get()) == doomed.end();
        });
    std::vector<std::unique_ptr<GameObject>> removed(std::make_move_iterator(it),
                                                     std::make_move_iterator(objects_.end()));
    objects_.erase(it, objects_.end());
    return removed;
}

void ObjectLifecycle::FreeAllSilently() {
    // Pops from the back so the newest object goes first; clear() would not promise an order.
    while (!objects_.empty())
        objects_.pop_back();
}

}  // namespace Platform
