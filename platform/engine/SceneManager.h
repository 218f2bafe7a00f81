#pragma once
// Scenes built by code: a builder registered under a scene's name creates its objects and wires their
// components. Loads and unloads are asynchronous: requested now, carried out by the frame loop (step 2)
// over the next frames. A single load unloads every loaded scene (persistent objects stay) and makes the
// new scene active; an additive load overlays it and leaves the active scene as it is.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Scene.h"

namespace Platform {

enum class LoadSceneMode { Single, Additive };

using SceneBuilder = std::function<void(Scene)>;

// Where a scene marked remote comes from. A content layer installs one: it checks its catalog, fetches
// what it needs, reports progress on its own operation, and calls SceneManager::BuildRegisteredScene
// when the scene may appear. Without a source, remote scenes load like built-in ones.
class ISceneSource {
public:
    virtual ~ISceneSource() = default;
    virtual AsyncOperationPtr LoadScene(const std::string& name, LoadSceneMode mode) = 0;
};

class SceneManager {
public:
    // Registry (per engine). Registering a name again replaces its builder.
    static void Register(const std::string& name, SceneBuilder builder, bool remote = false);
    static bool IsRegistered(const std::string& name);
    static bool IsRemote(const std::string& name);
    static void SetSceneSource(std::shared_ptr<ISceneSource> source);
    // The builder of remote scenes that no code builds by name (rooms named by the game server, say):
    // with a scene source installed, a name that is not registered loads through the source, which
    // refuses one its content does not list, and is built by this builder. Without a source, or with
    // an empty builder, an unregistered name fails as before. A registered builder always wins.
    static void SetRemoteFallback(SceneBuilder builder);

    static AsyncOperationPtr LoadSceneAsync(const std::string& name,
                                            LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads the most recently loaded scene of that name. Unknown or not loaded: a failed operation.
    static AsyncOperationPtr UnloadSceneAsync(const std::string& name);
    static AsyncOperationPtr UnloadSceneAsync(Scene scene);

    // Builds a registered scene right now (the scene source calls this when its content is ready, from a
    // main-thread callback or MainThread::OnPoll). Single mode unloads the other scenes first, at once, so
    // never call it from a component of a scene it unloads. Returns an invalid scene for an unknown name.
    static Scene BuildRegisteredScene(const std::string& name, LoadSceneMode mode);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);               // false when the scene is not loaded
    static Scene GetSceneByName(const std::string& name);  // most recent of that name; invalid if none
    // Loaded scenes in load order (the persistent set is not one of them).
    static std::vector<Scene> LoadedScenes();
    static std::size_t SceneCount();
    static Scene GetSceneAt(std::size_t index);  // invalid when out of range
    // The scene that holds objects kept across scene changes.
    static Scene PersistentScene();

    // Host services the game asks for around scene changes. Nothing is cached here yet, so both finish
    // on the next frame.
    static AsyncOperationPtr UnloadUnusedAssets();
    static void RefreshEnvironmentLighting();
};

}  // namespace Platform
