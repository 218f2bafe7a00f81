#pragma once
// The scenes of one engine: the builders registered by name, the loaded scenes in load order (the
// persistent set first, then the active scene and overlays), and the queue of asynchronous loads and
// unloads that the frame loop carries out at step 2. SceneManager is its face for the game.
//
// A load takes two frames: the first reports progress 0.9, the second builds the scene and finishes the
// operation (progress 1). Loads, unloads and unused-asset sweeps finish in the order they were asked
// for; operations asked for while the queue runs start on the next frame.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/SceneManager.h"

namespace Platform {

class DestroyQueue;
class ObjectLifecycle;

class SceneRegistry {
public:
    SceneRegistry(ObjectLifecycle& objects, DestroyQueue& destroys);
    SceneRegistry(const SceneRegistry&) = delete;
    SceneRegistry& operator=(const SceneRegistry&) = delete;

    // Builders. Registering a name again replaces its builder.
    void Register(const std::string& name, SceneBuilder builder, bool remote);
    bool IsRegistered(const std::string& name) const;
    bool IsRemote(const std::string& name) const;
    void SetSource(std::shared_ptr<ISceneSource> source) { source_ = std::move(source); }
    // Builds remote scenes that have no builder of their own (see SceneManager::SetRemoteFallback).
    void SetRemoteFallback(SceneBuilder builder) { fallback_ = std::move(builder); }

    // Asynchronous operations (see SceneManager for what each reports).
    AsyncOperationPtr Load(const std::string& name, LoadSceneMode mode);
    AsyncOperationPtr Unload(std::uint64_t scene);
    AsyncOperationPtr UnloadUnusedAssets();
    // Step 2: advances every queued operation by one stage.
    void RunOperations();

    // Builds a registered scene now; returns its id, or 0 for an unknown name.
    std::uint64_t Build(const std::string& name, LoadSceneMode mode);
    // Destroys the scene's objects with their notifications and forgets the scene.
    void UnloadNow(std::uint64_t scene);
    // Every scene, the persistent set included (shutdown).
    void UnloadAll();

    bool IsLoaded(std::uint64_t scene) const;
    // The name a scene was loaded under, also after it was unloaded ("" for an unknown id).
    std::string NameOf(std::uint64_t scene) const;
    // The most recently loaded scene of that name (never the persistent set), or 0.
    std::uint64_t FindByName(const std::string& name) const;
    // Loaded scenes in load order, without the persistent set.
    std::vector<std::uint64_t> Loaded() const;
    // Every loaded scene, the persistent set first: the order of the per-frame updates.
    std::vector<std::uint64_t> UpdateOrder() const;
    std::uint64_t Persistent() const { return persistent_; }
    std::uint64_t Active() const { return active_; }
    bool SetActive(std::uint64_t scene);
    // Where a new root object goes: the scene being built, else the active scene (a fresh "Untitled"
    // one when none is loaded).
    std::uint64_t SceneForNewRoot();

private:
    struct Entry {
        SceneBuilder builder;
        bool remote = false;
    };
    struct Operation {
        enum class Kind { Load, Unload, UnloadUnusedAssets };
        // A load is first Requested, then ReadyToActivate (progress 0.9), then built.
        enum class Stage { Requested, ReadyToActivate };
        Kind kind = Kind::Load;
        Stage stage = Stage::Requested;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::uint64_t scene = 0;
        AsyncOperationPtr op;
    };
    // Runs one stage; true when the operation goes on next frame.
    bool Advance(Operation& op);
    AsyncOperationPtr Queue(Operation op);
    std::uint64_t NewScene(const std::string& name);

    ObjectLifecycle& objects_;
    DestroyQueue& destroys_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::uint64_t> loaded_;           // load order; the persistent set is one of them
    std::map<std::uint64_t, std::string> names_;  // every scene ever loaded, for handles held after unload
    std::uint64_t persistent_ = 0;
    std::uint64_t active_ = 0;
    std::uint64_t building_ = 0;  // new root objects go here while a scene is built
    std::uint64_t nextId_ = 1;
    std::vector<Operation> operations_;
    std::shared_ptr<ISceneSource> source_;
    SceneBuilder fallback_;
};

}  // namespace Platform
