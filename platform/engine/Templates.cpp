/*
 * Builds a fresh object from the builder registered under an address. The Instantiate overloads
 * differ only in parent, pose and whether that pose is local, and all end in Make. It creates the
 * root, runs the builder on it, sets the pose and then closes the build.
 */
#include "platform/engine/Templates.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {

// "Assets/Effects/swapin.prefab" -> "swapin(Clone)"
std::string CloneName(const std::string& address) {
    // Without a slash the whole address is the base.
    std::string base =
        address.substr(address.find_last_of('/') == std::string::npos ? 0 : address.find_last_of('/') + 1);
    // Only the last extension goes: "a/b.v2.prefab" gives "b.v2(Clone)". A name whose only dot
    // comes first, such as ".prefab", is kept whole.
    if (auto dot = base.find_last_of('.'); dot != std::string::npos && dot > 0)
        base.resize(dot);
    return base + "(Clone)";
}

}  // namespace

GameObject* Templates::Make(const std::string& address, Transform* parent, const glm::vec3& pos,
                            const glm::quat& rot, bool local) {
    Engine& e = Engine::Current();
    const TemplateBuilder* found = e.TemplateBuilders().Find(address);
    if (!found) {
        Log::Error("Template '{}' is not registered", address);
        return nullptr;
    }
    TemplateBuilder builder = *found;  // the builder may register templates
    ObjectLifecycle& objects = e.Objects();
    objects.BeginBuild();
    // SceneForNewRoot is asked only when there is no parent, since the call itself can create an
    // "Untitled" scene.
    GameObject& root = objects.Create(CloneName(address), parent, parent ? 0 : e.Scenes().SceneForNewRoot());
    // Read again after EndBuild, so a root destroyed by then is returned as null and not as a
    // dangling pointer.
    Ref<GameObject> ref(root);
    if (builder)
        Guarded([&] { return "Template '" + address + "' builder failed"; }, [&] { builder(root); });
    // Set after the builder has run, so the caller's pose replaces any the builder gave the root.
    if (local)
        root.GetTransform().SetLocalPositionAndRotation(pos, rot);
    else
        root.GetTransform().SetPositionAndRotation(pos, rot);
    objects.EndBuild();
    return ref.Get();
}

void Templates::Register(const std::string& address, TemplateBuilder builder) {
    Engine::Current().TemplateBuilders().Register(address, std::move(builder));
}

bool Templates::Has(const std::string& address) {
    return Engine::Current().TemplateBuilders().Has(address);
}

GameObject* Templates::Instantiate(const std::string& address) {
    // The quaternion takes w first, so (1, 0, 0, 0) is no rotation.
    return Make(address, nullptr, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), true);
}

GameObject* Templates::Instantiate(const std::string& address, const glm::vec3& position,
                                   const glm::quat& rotation) {
    return Make(address, nullptr, position, rotation, false);
}

GameObject* Templates::Instantiate(const std::string& address, Transform& parent,
                                   const glm::vec3& localPosition, const glm::quat& localRotation) {
    return Make(address, &parent, localPosition, localRotation, true);
}

GameObject* Templates::Instantiate(const std::string& address, Transform& parent) {
    return Make(address, &parent, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), true);
}

}  // namespace Platform
