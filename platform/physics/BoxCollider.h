#pragma once
// A box of `size` around `center` (in the object's local space), turned and scaled with the object.
#include "platform/physics/Collider.h"

namespace Platform {

class BoxCollider : public Collider {
public:
    std::string TypeName() const override { return "BoxCollider"; }

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    std::optional<Shape> WorldShape() const override;
};

}  // namespace Platform
