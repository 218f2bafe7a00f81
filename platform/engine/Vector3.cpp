/*
 * Supplies length, interpolation, projection and angle helpers as stateless functions over glm
 * vectors. Inputs too short to divide by get a fixed result: zero from Normalize and Project, the
 * unchanged vector from ProjectOnPlane, and 0 degrees from Angle.
 */
#include "platform/engine/Vector3.h"

#include "platform/engine/SmoothDamp.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Mathf.h"

namespace Platform {

float Vector3::Magnitude(const glm::vec3& v) {
    return glm::length(v);
}
float Vector3::SqrMagnitude(const glm::vec3& v) {
    return glm::dot(v, v);
}

glm::vec3 Vector3::Normalize(const glm::vec3& v) {
    const float len = glm::length(v);
    // An infinite length would divide to NaN, and a NaN length fails the comparison; both give
    // zero.
    return len > kNormalizeEpsilon && std::isfinite(len) ? v / len : glm::vec3(0.0f);
}

float Vector3::Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}
float Vector3::Dot(const glm::vec3& a, const glm::vec3& b) {
    return glm::dot(a, b);
}
glm::vec3 Vector3::Cross(const glm::vec3& a, const glm::vec3& b) {
    return glm::cross(a, b);
}
glm::vec3 Vector3::Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}
glm::vec3 Vector3::LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

glm::vec3 Vector3::MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta) {
    const glm::vec3 d = target - current;
    const float dist = glm::length(d);
    // The zero distance is caught first because the step below divides by it. A negative delta
    // moves away: from the origin towards (10, 0, 0), -2 gives (-2, 0, 0).
    if (dist == 0.0f || (maxDistanceDelta >= 0.0f && dist <= maxDistanceDelta))
        return target;
    return current + d / dist * maxDistanceDelta;
}

glm::vec3 Vector3::SmoothDamp(const glm::vec3& current, glm::vec3 const& target, glm::vec3& velocity,
                              float smoothTime, float maxSpeed, float deltaTime) {
    return Detail::SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

glm::vec3 Vector3::ClampMagnitude(const glm::vec3& v, float maxLength) {
    return Detail::ClampLength(v, maxLength);
}

glm::vec3 Vector3::ProjectOnPlane(const glm::vec3& v, const glm::vec3& n) {
    const float sqr = glm::dot(n, n);
    if (sqr < 1e-12f)
        return v;
    // Dividing by the squared length means n need not be a unit vector: v = (1, 2, 3) and n = (0,
    // 2, 0) give (1, 0, 3).
    return v - n * (glm::dot(v, n) / sqr);
}

glm::vec3 Vector3::Project(const glm::vec3& v, const glm::vec3& onNormal) {
    const float sqr = glm::dot(onNormal, onNormal);
    if (sqr < 1e-12f)
        return glm::vec3(0.0f);
    return onNormal * (glm::dot(v, onNormal) / sqr);
}

float Vector3::Angle(const glm::vec3& from, const glm::vec3& to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f)
        return 0.0f;
    // Rounding can push the quotient just past 1, where acos returns NaN.
    const float d = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return glm::degrees(std::acos(d));
}

float Vector3::SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    // The axis only picks the sign: from +x to +y is +90 about +z and -90 about -z.
    return Angle(from, to) * Mathf::Sign(glm::dot(axis, glm::cross(from, to)));
}

}  // namespace Platform
