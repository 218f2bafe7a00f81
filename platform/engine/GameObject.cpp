#include "platform/engine/GameObject.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace Platform {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    Engine& e = Engine::Current();
    // A root has no parent to place it, so the scene registry picks its scene.
    return e.Objects().Create(std::move(name), nullptr, e.Scenes().SceneForNewRoot());
}

GameObject& GameObject::Create(std::string name, Transform& parent) {
    // Joining an inactive parent: nothing to wake yet; an active one: nothing to wake either (no
    // components), so no sync is needed here.
    return Engine::Current().Objects().Create(std::move(name), &parent, 0);
}

bool GameObject::ActiveInHierarchy() const {
    // Starts at the object itself and climbs to the root; one inactive ancestor is enough to make
    // it inactive.
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (!t->GetGameObject().activeSelf_)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    Engine::Current().Objects().SetActive(*this, active);
}

Scene GameObject::GetScene() const {
    return Scene(ObjectLifecycle::SceneOf(*this));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Engine::Current().Objects().Attach(*this, std::move(component));
}

std::vector<GameObject*> GameObject::All() {
    Engine& e = Engine::Current();
    return e.Objects().InOrder(e.Scenes().UpdateOrder());
}

std::vector<Component*> GameObject::FindOfType(const std::type_info& type, bool (*isA)(const Component&),
                                               bool includeInactive, bool firstOnly) {
    Engine& e = Engine::Current();
    return e.Objects().Index().Find(
        type, isA, e.Scenes().UpdateOrder(), includeInactive,
        firstOnly ? ComponentIndex::FindMode::First : ComponentIndex::FindMode::All);
}

GameObject* GameObject::Find(std::string_view name) {
    // The first match in update order wins when names repeat. Each call builds the whole list
    // anew, so its cost grows with the number of objects.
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
    Engine& e = Engine::Current();
    // Passes the id rather than the pointer, so an object freed before the request is due is
    // simply skipped. The delay counts scaled time: at a time scale of 0 it does not run down.
    e.Destroys().Request(object->Id(), false, e.Clock().Time(), delaySeconds);
}

void Destroy(Component* component, float delaySeconds) {
    if (!component)
        return;
    Engine& e = Engine::Current();
    // True marks the id as a component's; the queue casts the resolved object by this flag alone.
    e.Destroys().Request(component->Id(), true, e.Clock().Time(), delaySeconds);
}

void DontDestroyOnLoad(GameObject& object) {
    ObjectLifecycle::MoveToScene(object, Engine::Current().Scenes().Persistent());
}

}  // namespace Platform
