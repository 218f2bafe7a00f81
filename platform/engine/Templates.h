#pragma once
// Object templates: a builder registered under an address (a resources path or a content address) fills
// a fresh root object; Instantiate makes a new copy. The copy wakes after its builder has run, so fields
// the builder sets are in place before Awake.
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

class GameObject;
class Transform;

using TemplateBuilder = std::function<void(GameObject& root)>;

class Templates {
public:
    static void Register(const std::string& address, TemplateBuilder builder);
    static bool Has(const std::string& address);
    // At the active scene's root, at the identity pose. Unknown address: nullptr and an error line.
    static GameObject* Instantiate(const std::string& address);
    // At the scene root, at a world position and rotation.
    static GameObject* Instantiate(const std::string& address, const glm::vec3& position,
                                   const glm::quat& rotation);
    // As the last child of parent, at a local position and rotation.
    static GameObject* Instantiate(const std::string& address, Transform& parent,
                                   const glm::vec3& localPosition, const glm::quat& localRotation);
    static GameObject* Instantiate(const std::string& address, Transform& parent);

private:
    static GameObject* Make(const std::string& address, Transform* parent, const glm::vec3& position,
                            const glm::quat& rotation, bool local);
};

}  // namespace Platform
