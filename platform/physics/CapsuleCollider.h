#pragma once
// A capsule of `height` (end to end, caps included) and `radius` around `center`, along the local axis
// `direction` (0 x, 1 y, 2 z). A height below twice the radius makes it a sphere. The height scales with
// the object's scale along that axis, the radius with the larger of the other two.
#include "platform/physics/Collider.h"

namespace Platform {

class CapsuleCollider : public Collider {
public:
    std::string TypeName() const override { return "CapsuleCollider"; }

    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    std::optional<Shape> WorldShape() const override;
};

}  // namespace Platform
