#include "platform/engine/GameObject.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace Platform {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    return Engine::Current().NewObject(std::move(name), nullptr);
}

GameObject& GameObject::Create(std::string name, Transform& parent) {
    Engine& e = Engine::Current();
    GameObject& go = e.NewObject(std::move(name), &parent);
    // Joining an inactive parent: nothing to wake yet; an active one: nothing to wake either (no
    // components), so no sync is needed here.
    return go;
}

bool GameObject::ActiveInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (!t->GetGameObject().activeSelf_)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    Engine::Current().SetActive(*this, active);
}

Scene GameObject::GetScene() const {
    return Scene(Engine::Current().SceneOf(*this));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Engine::Current().Attach(*this, std::move(component));
}

std::vector<GameObject*> GameObject::All() {
    return Engine::Current().ObjectsInOrder();
}

GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* go : All())
        if (go->ActiveInHierarchy() && go->name_ == name)
            return go;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : All())
        if (go->ActiveInHierarchy() && go->tag_ == tag)
            return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : All())
        if (go->ActiveInHierarchy() && go->tag_ == tag)
            out.push_back(go);
    return out;
}

void Destroy(GameObject* object, float delaySeconds) {
    if (!object)
        return;
    Engine::Current().RequestDestroy(object->Id(), false, delaySeconds);
}

void Destroy(Component* component, float delaySeconds) {
    if (!component)
        return;
    Engine::Current().RequestDestroy(component->Id(), true, delaySeconds);
}

void DontDestroyOnLoad(GameObject& object) {
    Engine& e = Engine::Current();
    object.GetTransform().Root().GetGameObject().sceneId_ = e.persistentScene_;
}

}  // namespace Platform
