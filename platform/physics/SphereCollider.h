#pragma once
// A sphere around `center` (in the object's local space). The radius scales with the largest of the
// object's scale axes.
#include "platform/physics/Collider.h"

namespace Platform {

class SphereCollider : public Collider {
public:
    std::string TypeName() const override { return "SphereCollider"; }

    glm::vec3 center{0.0f};
    float radius = 0.5f;

    std::optional<Shape> WorldShape() const override;
};

}  // namespace Platform
