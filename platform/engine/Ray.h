#pragma once
// A half line: an origin and a unit direction (a zero direction stays zero).
#include <glm/glm.hpp>

#include "platform/engine/Vector3.h"

namespace Platform {

struct Ray {
    Ray() = default;
    Ray(const glm::vec3& origin, const glm::vec3& direction)
        : origin(origin), direction(Vector3::Normalize(direction)) {}

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
};

}  // namespace Platform
