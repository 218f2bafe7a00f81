#pragma once
// The one damped-spring step behind Mathf::SmoothDamp and Vector3::SmoothDamp: a critically damped
// spring towards the target, its change limited to maxSpeed * smoothTime, never past the target.
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace Platform::Detail {

inline float ClampLength(float v, float maxLength) {
    // Not std::clamp: a negative or NaN limit must not be undefined behaviour.
    return v < -maxLength ? -maxLength : (v > maxLength ? maxLength : v);
}
inline glm::vec3 ClampLength(const glm::vec3& v, float maxLength) {
    const float sqr = glm::dot(v, v);
    if (sqr > maxLength * maxLength && sqr > 0.0f)
        return v / std::sqrt(sqr) * maxLength;
    return v;
}

// Whether the step went past the target: the scalar compares directions, as the host does, so that a
// step landing exactly on the target also settles the velocity.
inline bool WentPast(float target, float from, float to) {
    return (target - from > 0.0f) == (to > target);
}
inline bool WentPast(const glm::vec3& target, const glm::vec3& from, const glm::vec3& to) {
    return glm::dot(target - from, to - target) > 0.0f;
}

template <class V>
V SmoothDamp(const V& current, const V& target, V& velocity, float smoothTime, float maxSpeed,
             float deltaTime) {
    if (!(deltaTime > 0.0f))
        return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const V change = ClampLength(V(current - target), maxSpeed * smoothTime);
    const V limitedTarget = current - change;
    const V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    V output = limitedTarget + (change + temp) * exp;
    if (WentPast(target, current, output)) {
        output = target;
        velocity = (output - target) / deltaTime;
    }
    return output;
}

}  // namespace Platform::Detail
