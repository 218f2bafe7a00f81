#pragma once
// Rotations with the host's conventions over glm::quat: left-handed, y up, +z forward; Euler angles in
// degrees applied z, then x, then y; angles read back in 0..360.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

struct Quaternion {
    static glm::quat Identity() { return {1.0f, 0.0f, 0.0f, 0.0f}; }
    static glm::quat Euler(float x, float y, float z);
    static glm::quat Euler(const glm::vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Each angle in 0..360.
    static glm::vec3 EulerAngles(const glm::quat& q);
    static glm::quat AngleAxis(float degrees, const glm::vec3& axis);  // zero axis: identity
    // Rotation whose +z faces forward and whose +y is as close to up as possible. A zero forward gives
    // identity; a forward parallel to up turns +z onto forward by the shortest arc.
    static glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});
    static glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to);
    static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);  // t clamped to 0..1
    static glm::quat SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t);
    static glm::quat Lerp(const glm::quat& a, const glm::quat& b, float t);
    static glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta);
    static float Angle(const glm::quat& a, const glm::quat& b);  // degrees, 0..180
    static float Dot(const glm::quat& a, const glm::quat& b);
    static glm::quat Inverse(const glm::quat& q);
    static glm::quat Normalize(const glm::quat& q);  // a zero quaternion gives identity
};

}  // namespace Platform
