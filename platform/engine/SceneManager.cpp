#include "platform/engine/SceneManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {

AsyncOperationPtr Failed(const std::string& error) {
    auto op = std::make_shared<AsyncOperation>();
    op->Fail(error);
    return op;
}

}  // namespace

void SceneManager::Register(const std::string& name, SceneBuilder builder, bool remote) {
    Engine::Current().sceneRegistry_[name] = {std::move(builder), remote};
}

bool SceneManager::IsRegistered(const std::string& name) {
    return Engine::Current().sceneRegistry_.contains(name);
}

bool SceneManager::IsRemote(const std::string& name) {
    auto& reg = Engine::Current().sceneRegistry_;
    auto it = reg.find(name);
    return it != reg.end() && it->second.remote;
}

void SceneManager::SetSceneSource(std::shared_ptr<ISceneSource> source) {
    Engine::Current().sceneSource_ = std::move(source);
}

AsyncOperationPtr SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    Engine& e = Engine::Current();
    auto it = e.sceneRegistry_.find(name);
    if (it == e.sceneRegistry_.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return Failed("scene '" + name + "' is not registered");
    }
    if (it->second.remote && e.sceneSource_) {
        auto op = e.sceneSource_->LoadScene(name, mode);
        return op ? op : Failed("scene source gave no operation for '" + name + "'");
    }
    Engine::SceneOp op;
    op.kind = Engine::SceneOp::Kind::Load;
    op.name = name;
    op.mode = mode;
    return e.QueueOp(std::move(op));
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(const std::string& name) {
    Engine& e = Engine::Current();
    auto* s = e.FindSceneByName(name);
    if (!s) {
        Log::Warning("Scene '" + name + "' couldn't be unloaded because it is not loaded");
        return Failed("scene '" + name + "' is not loaded");
    }
    return UnloadSceneAsync(Scene(s->id));
}

AsyncOperationPtr SceneManager::UnloadSceneAsync(Scene scene) {
    Engine& e = Engine::Current();
    if (!scene.IsLoaded() || scene.Handle() == e.persistentScene_) {
        Log::Warning("Scene '" + scene.Name() + "' couldn't be unloaded because it is not loaded");
        return Failed("scene is not loaded");
    }
    Engine::SceneOp op;
    op.kind = Engine::SceneOp::Kind::Unload;
    op.name = scene.Name();
    op.sceneId = scene.Handle();
    return e.QueueOp(std::move(op));
}

Scene SceneManager::BuildRegisteredScene(const std::string& name, LoadSceneMode mode) {
    return Engine::Current().Build(name, mode);
}

Scene SceneManager::GetActiveScene() {
    return Scene(Engine::Current().activeScene_);
}

bool SceneManager::SetActiveScene(Scene scene) {
    Engine& e = Engine::Current();
    if (!scene.IsLoaded() || scene.Handle() == e.persistentScene_)
        return false;
    e.activeScene_ = scene.Handle();
    return true;
}

Scene SceneManager::GetSceneByName(const std::string& name) {
    auto* s = Engine::Current().FindSceneByName(name);
    return s ? Scene(s->id) : Scene();
}

std::vector<Scene> SceneManager::LoadedScenes() {
    Engine& e = Engine::Current();
    std::vector<Scene> out;
    for (auto& s : e.scenes_)
        if (s.id != e.persistentScene_)
            out.emplace_back(s.id);
    return out;
}

std::size_t SceneManager::SceneCount() {
    return LoadedScenes().size();
}

Scene SceneManager::GetSceneAt(std::size_t index) {
    auto scenes = LoadedScenes();
    return index < scenes.size() ? scenes[index] : Scene();
}

Scene SceneManager::PersistentScene() {
    return Scene(Engine::Current().persistentScene_);
}

AsyncOperationPtr SceneManager::UnloadUnusedAssets() {
    Engine::SceneOp op;
    op.kind = Engine::SceneOp::Kind::Unused;
    return Engine::Current().QueueOp(std::move(op));
}

void SceneManager::RefreshEnvironmentLighting() {}

}  // namespace Platform
