/*
 * Answers a scene value's queries by passing its id to the current engine, so nothing is cached
 * and each call reflects the present state.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Engine.h"

namespace Platform {

bool Scene::IsLoaded() const {
    return Engine::Current().Scenes().IsLoaded(id_);
}

std::string Scene::Name() const {
    return Engine::Current().Scenes().NameOf(id_);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    return Engine::Current().Objects().Roots(id_);
}

std::size_t Scene::RootCount() const {
    return GetRootGameObjects().size();
}

}  // namespace Platform
