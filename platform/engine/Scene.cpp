#include "platform/engine/Scene.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Platform {

bool Scene::IsLoaded() const {
    return id_ != 0 && Engine::Current().FindScene(id_) != nullptr;
}

std::string Scene::Name() const {
    auto& names = Engine::Current().sceneNames_;
    auto it = names.find(id_);
    return it == names.end() ? std::string() : it->second;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& go : Engine::Current().objects_)
        if (!go->GetTransform().Parent() && go->sceneId_ == id_)
            out.push_back(go.get());
    return out;
}

std::size_t Scene::RootCount() const {
    return GetRootGameObjects().size();
}

}  // namespace Platform
