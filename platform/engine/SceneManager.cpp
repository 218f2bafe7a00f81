/*
 * Static entry points that hold no state: each call looks up the current engine's registry and
 * forwards to it, turning plain ids into Scene values on the way out and back into ids on the way
 * in. Loads and unloads come back as operations to watch, while BuildRegisteredScene does its work
 * before it returns.
 */
#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {

SceneRegistry& Scenes() {
    return Engine::Current().Scenes();
}

}  // namespace

void SceneManager::Register(const std::string& name, SceneBuilder builder, bool remote) {
    Scenes().Register(name, std::move(builder), remote);
}

void SceneManager::SetRemoteFallback(SceneBuilder builder) {
    Scenes().SetRemoteFallback(std::move(builder));
}

bool SceneManager::IsRegistered(const std::string& name) {
    return Scenes().IsRegistered(name);
}

bool SceneManager::IsRemote(const std::string& name) {
    return Scenes().IsRemote(name);
}

void SceneManager::SetSceneSource(std::shared_ptr<ISceneSource> source) {
    Scenes().SetSource(std::move(source));
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return Scenes().Load(name, mode);
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    // Ids start at 1, so 0 can mean "none" here. With two loaded scenes of one name, ids 3 and 5,
    // the search gives 5 and a second request after that unload gives 3.
    if (const std::uint64_t scene = Scenes().FindByName(name))
        return Scenes().Unload(scene);
    Log::Warning("Scene '{}' couldn't be unloaded because it is not loaded", name);
    // The caller still gets an operation, already failed, so it can handle this case like any
    // other outcome.
    auto failed = std::make_shared<AsyncOperation>();
    failed->Fail("scene '" + name + "' is not loaded");
    return failed;
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene scene) {
    return Scenes().Unload(scene.Handle());
}

Scene SceneManager::BuildRegisteredScene(const std::string& name, LoadSceneMode mode) {
    return Scene(Scenes().Build(name, mode));
}

Scene SceneManager::GetActiveScene() {
    return Scene(Scenes().Active());
}

bool SceneManager::SetActiveScene(Scene scene) {
    return Scenes().SetActive(scene.Handle());
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    return Scene(Scenes().FindByName(name));
}

std::vector<Scene> SceneManager::LoadedScenes() {
    std::vector<Scene> out;
    for (std::uint64_t scene : Scenes().Loaded())
        out.emplace_back(scene);
    return out;
}

std::size_t SceneManager::SceneCount() {
    return Scenes().Loaded().size();
}

Scene SceneManager::GetSceneAt(std::size_t index) {
    // One snapshot serves both the bounds check and the read. With two scenes, index 1 gives the
    // later one and index 2 an invalid scene.
    auto scenes = Scenes().Loaded();
    return index < scenes.size() ? Scene(scenes[index]) : Scene();
}

Scene SceneManager::PersistentScene() {
    return Scene(Scenes().Persistent());
}

AsyncOperationPtr SceneManager::UnloadUnusedAssets() {
    return Scenes().UnloadUnusedAssets();
}

void SceneManager::RefreshEnvironmentLighting() {}

}  // namespace Platform
