/*
 * Keeps the scenes of one engine as ids in load order and changes that list either at once or
 * through a queue. Load and Unload check the request and queue an operation; RunOperations later
 * moves each one a stage forward, ending in Build or UnloadNow. Build makes the new scene the
 * target for root objects while its builder runs, and SceneForNewRoot reads that target. Scenes
 * leave the list on unload, but their names stay.
 */
#include "platform/engine/SceneRegistry.h"

#include <algorithm>

#include "platform/engine/DestroyQueue.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectLifecycle.h"

namespace Platform {
namespace {

AsyncOperationPtr Failed(const std::string& error) {
    auto op = std::make_shared<AsyncOperation>();
    op->Fail(error);
    return op;
}

void LogUnregistered(const std::string& name) {
    Log::Error("Scene '{}' couldn't be loaded because it has not been registered", name);
}

}  // namespace

SceneRegistry::SceneRegistry(ObjectLifecycle& objects, DestroyQueue& destroys)
    : objects_(objects), destroys_(destroys) {
    // The order matters: the persistent set takes id 1 and the front of the load order, which
    // UpdateOrder relies on, and the first active scene takes id 2.
    persistent_ = NewScene("DontDestroyOnLoad");
    active_ = NewScene("Untitled");
}

void SceneRegistry::Register(const std::string& name, SceneBuilder builder, bool remote) {
    entries_[name] = {std::move(builder), remote};
}

bool SceneRegistry::IsRegistered(const std::string& name) const {
    return entries_.contains(name);
}

bool SceneRegistry::IsRemote(const std::string& name) const {
    auto it = entries_.find(name);
    return it != entries_.end() && it->second.remote;
}

AsyncOperationPtr SceneRegistry::Load(const std::string& name, LoadSceneMode mode) {
    auto it = entries_.find(name);
    // An unregistered name goes to the source only when both a fallback builder and a source are
    // set, the same condition Build tests when the source calls back.
    if (it == entries_.end() && fallback_ && source_) {
        // The source decides whether the name is a scene of its content at all.
        auto op = source_->LoadScene(name, mode);
        // A source may return null, but callers of Load get an operation in either case.
        return op ? op : Failed("scene source gave no operation for '" + name + "'");
    }
    if (it == entries_.end()) {
        LogUnregistered(name);
        return Failed("scene '" + name + "' is not registered");
    }
    // Without a source, a remote entry falls through to the local queue below.
    if (it->second.remote && source_) {
        auto op = source_->LoadScene(name, mode);
        return op ? op : Failed("scene source gave no operation for '" + name + "'");
    }
    Operation op;
    op.kind = Operation::Kind::Load;
    op.name = name;
    op.mode = mode;
    return Queue(std::move(op));
}

AsyncOperationPtr SceneRegistry::Unload(std::uint64_t scene) {
    // The persistent set counts as loaded, so it needs its own test to be refused here. Only
    // UnloadAll takes it down.
    if (!IsLoaded(scene) || scene == persistent_) {
        Log::Warning("Scene '{}' couldn't be unloaded because it is not loaded", NameOf(scene));
        return Failed("scene is not loaded");
    }
    Operation op;
    op.kind = Operation::Kind::Unload;
    op.name = NameOf(scene);
    op.scene = scene;
    return Queue(std::move(op));
}

AsyncOperationPtr SceneRegistry::UnloadUnusedAssets() {
    Operation op;
    op.kind = Operation::Kind::UnloadUnusedAssets;
    return Queue(std::move(op));
}

AsyncOperationPtr SceneRegistry::Queue(Operation op) {
    op.op = std::make_shared<AsyncOperation>();
    // Keep a second pointer before the move below, which leaves op.op empty.
    AsyncOperationPtr result = op.op;
    operations_.push_back(std::move(op));
    return result;
}

void SceneRegistry::RunOperations() {
    std::vector<Operation> running;
    // Swapping also protects the loop: a builder or a destroy notification may queue more work,
    // and growing operations_ must not move the elements being walked.
    running.swap(operations_);  // operations queued while these run start next frame
    std::vector<Operation> ongoing;
    for (auto& op : running)
        if (Advance(op))
            ongoing.push_back(std::move(op));
    // Ongoing operations stay ahead of those queued meanwhile, in the order they were asked for.
    operations_.insert(operations_.begin(), std::make_move_iterator(ongoing.begin()),
                       std::make_move_iterator(ongoing.end()));
}

bool SceneRegistry::Advance(Operation& op) {
    switch (op.kind) {
        case Operation::Kind::Load:
            if (op.stage == Operation::Stage::Requested) {
                // Nothing is built in this stage. Returning true keeps the operation queued, so a
                // load requested before frame 1's step shows 0.9 in frame 1 and is built in frame
                // 2.
                op.op->SetProgress(0.9f);
                op.stage = Operation::Stage::ReadyToActivate;
                return true;
            }
            // Build returns 0 only when it finds no builder to use; a new scene's id is at least
            // 1.
            if (Build(op.name, op.mode) != 0)
                op.op->Finish();
            else
                op.op->Fail("scene '" + op.name + "' is not registered");
            return false;
        case Operation::Kind::Unload:
            // UnloadNow ignores a scene that has already gone, so two queued unloads of one scene
            // both finish normally.
            UnloadNow(op.scene);
            op.op->Finish();
            return false;
        case Operation::Kind::UnloadUnusedAssets:
            op.op->Finish();
            return false;
    }
    return false;
}

std::uint64_t SceneRegistry::NewScene(const std::string& name) {
    // Ids only count up and are not reused, so a handle to an unloaded scene can't come to mean a
    // later one.
    const std::uint64_t id = nextId_++;
    loaded_.push_back(id);
    names_[id] = name;
    return id;
}

std::uint64_t SceneRegistry::Build(const std::string& name, LoadSceneMode mode) {
    auto entry = entries_.find(name);
    const bool fallback = entry == entries_.end() && fallback_ && source_;
    if (entry == entries_.end() && !fallback) {
        LogUnregistered(name);
        return 0;
    }
    // Loaded() returns a copy, which lets UnloadNow erase from loaded_ during the loop. This runs
    // before NewScene, or the new scene would be unloaded along with the rest.
    if (mode == LoadSceneMode::Single)
        for (std::uint64_t scene : Loaded())
            UnloadNow(scene);
    const std::uint64_t id = NewScene(name);
    // An additive scene also becomes active when no active scene is left, for example after the
    // last one was unloaded and active_ is 0.
    if (mode == LoadSceneMode::Single || !IsLoaded(active_))
        active_ = id;
    // Builds can nest: if the builder of scene 4 builds scene 5, new roots go to 5 until that
    // inner build ends, then to 4 again.
    const std::uint64_t previousBuilding = building_;
    building_ = id;
    objects_.BeginBuild();
    SceneBuilder builder = fallback ? fallback_ : entry->second.builder;  // the builder may register scenes
    if (builder)
        Guarded([&] { return "Scene '" + name + "' builder failed"; }, [&] { builder(Scene(id)); });
    // Restored before EndBuild, so a root created from within that call no longer lands in the
    // scene just built.
    building_ = previousBuilding;
    objects_.EndBuild();
    return id;
}

void SceneRegistry::UnloadNow(std::uint64_t scene) {
    if (!IsLoaded(scene))
        return;
    // Destroying one root can destroy others through its notifications. Weak references let the
    // loop skip those instead of touching freed objects.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* go : objects_.Roots(scene))
        roots.emplace_back(go);
    for (auto& r : roots)
        if (GameObject* go = r.Get())
            destroys_.DestroyNow(*go);
    // Objects parented into this scene by the notifications above are freed with it.
    for (auto left = objects_.Roots(scene); !left.empty(); left = objects_.Roots(scene))
        destroys_.DestroyNow(*left.back());
    // The scene stays in the list until its objects are gone, so it still reads as loaded during
    // their notifications.
    std::erase(loaded_, scene);
    if (active_ == scene) {
        // The oldest remaining scene takes over: with 3, 4 and 5 loaded and 3 active, unloading 3
        // activates 4. With none left, active_ becomes 0.
        const auto rest = Loaded();
        active_ = rest.empty() ? 0 : rest.front();
    }
}

void SceneRegistry::UnloadAll() {
    // Walks a copy because UnloadNow erases from loaded_.
    for (std::uint64_t scene : std::vector<std::uint64_t>(loaded_))
        UnloadNow(scene);
}

bool SceneRegistry::IsLoaded(std::uint64_t scene) const {
    return scene != 0 && std::find(loaded_.begin(), loaded_.end(), scene) != loaded_.end();
}

std::string SceneRegistry::NameOf(std::uint64_t scene) const {
    auto it = names_.find(scene);
    return it == names_.end() ? std::string() : it->second;
}

std::uint64_t SceneRegistry::FindByName(const std::string& name) const {
    // Searches from the newest end. Every id in loaded_ has a name, since NewScene adds both, so
    // at() finds it.
    for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it)
        if (*it != persistent_ && names_.at(*it) == name)
            return *it;
    return 0;
}

std::vector<std::uint64_t> SceneRegistry::Loaded() const {
    std::vector<std::uint64_t> out;
    for (std::uint64_t scene : loaded_)
        if (scene != persistent_)
            out.push_back(scene);
    return out;
}

std::vector<std::uint64_t> SceneRegistry::UpdateOrder() const {
    return loaded_;
}

bool SceneRegistry::SetActive(std::uint64_t scene) {
    if (!IsLoaded(scene) || scene == persistent_)
        return false;
    active_ = scene;
    return true;
}

std::uint64_t SceneRegistry::SceneForNewRoot() {
    // building_ is 0 outside a build, which selects the active scene.
    const std::uint64_t scene = building_ ? building_ : active_;
    if (IsLoaded(scene))
        return scene;
    // Reached when the chosen scene is no longer loaded; the replacement also becomes active, so
    // later roots share it.
    return active_ = NewScene("Untitled");
}

}  // namespace Platform
