#include "platform/engine/Templates.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {

// "Assets/Effects/swapin.prefab" -> "swapin(Clone)"
std::string CloneName(const std::string& address) {
    std::string base =
        address.substr(address.find_last_of('/') == std::string::npos ? 0 : address.find_last_of('/') + 1);
    if (auto dot = base.find_last_of('.'); dot != std::string::npos && dot > 0)
        base.resize(dot);
    return base + "(Clone)";
}

}  // namespace

GameObject* Templates::Make(const std::string& address, Transform* parent, const glm::vec3& pos,
                            const glm::quat& rot, bool local) {
    Engine& e = Engine::Current();
    auto it = e.templates_.find(address);
    if (it == e.templates_.end()) {
        Log::Error("Template '" + address + "' is not registered");
        return nullptr;
    }
    TemplateBuilder builder = it->second;
    e.BeginBuild();
    GameObject& root = e.NewObject(CloneName(address), parent);
    Ref<GameObject> ref(root);
    try {
        if (builder)
            builder(root);
    } catch (const std::exception& ex) {
        Log::Error("Template '" + address + "' builder failed: " + ex.what());
    } catch (...) {
        Log::Error("Template '" + address + "' builder failed");
    }
    if (local)
        root.GetTransform().SetLocalPositionAndRotation(pos, rot);
    else
        root.GetTransform().SetPositionAndRotation(pos, rot);
    e.EndBuild();
    return ref.Get();
}

void Templates::Register(const std::string& address, TemplateBuilder builder) {
    Engine::Current().templates_[address] = std::move(builder);
}

bool Templates::Has(const std::string& address) {
    return Engine::Current().templates_.contains(address);
}

GameObject* Templates::Instantiate(const std::string& address) {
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
