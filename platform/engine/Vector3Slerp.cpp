// Spherical blend of vectors, kept apart from the linear helpers because of its special cases.
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Mathf.h"
#include "platform/engine/Vector3.h"

namespace Platform {
namespace {

// Some unit vector perpendicular to the unit vector u.
glm::vec3 AnyPerpendicular(const glm::vec3& u) {
    const glm::vec3 helper = std::fabs(u.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(u, helper));
}

}  // namespace

glm::vec3 Vector3::Slerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

glm::vec3 Vector3::SlerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
    const float lenA = glm::length(a), lenB = glm::length(b);
    // Without a direction at one end there is nothing to turn through.
    if (!(lenA > kNormalizeEpsilon) || !(lenB > kNormalizeEpsilon) || !std::isfinite(lenA) ||
        !std::isfinite(lenB))
        return LerpUnclamped(a, b, t);
    const glm::vec3 ua = a / lenA, ub = b / lenB;
    const float cosAngle = Mathf::Clamp(glm::dot(ua, ub), -1.0f, 1.0f);
    const float length = lenA + (lenB - lenA) * t;
    if (cosAngle > 1.0f - 1e-6f)
        return Normalize(LerpUnclamped(ua, ub, t)) * length;
    // Opposite directions span no plane: any axis perpendicular to a gives a half turn.
    const glm::vec3 axis =
        cosAngle < -1.0f + 1e-6f ? AnyPerpendicular(ua) : glm::normalize(glm::cross(ua, ub));
    const float angle = std::acos(cosAngle) * t;
    return glm::angleAxis(angle, axis) * ua * length;
}

}  // namespace Platform
