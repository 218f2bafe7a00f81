/*
 * Builds, blends and compares rotations as glm quaternions, with a defined result for degenerate
 * input. Normalize is the base: EulerAngles, Angle, Inverse and SlerpUnclamped pass their
 * quaternions through it, so a zero or non-finite one becomes identity. LookRotation falls back on
 * FromToRotation, and RotateTowards turns the result of Angle into a fraction for SlerpUnclamped.
 */
#include "platform/engine/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/Vector3.h"

namespace Platform {
namespace {

float Wrap360(float degrees) {
    float r = Mathf::Repeat(degrees, 360.0f);
    // Rounding can turn a tiny negative angle into exactly 360 when wrapped; mapping that to 0
    // keeps the upper end exclusive.
    return r >= 360.0f ? 0.0f : r;
}

}  // namespace

glm::quat Quaternion::Euler(float x, float y, float z) {
    // z first, then x, then y: q = qy * qx * qz.
    return glm::normalize(glm::angleAxis(glm::radians(y), glm::vec3(0, 1, 0)) *
                          glm::angleAxis(glm::radians(x), glm::vec3(1, 0, 0)) *
                          glm::angleAxis(glm::radians(z), glm::vec3(0, 0, 1)));
}

glm::vec3 Quaternion::EulerAngles(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(Normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    // Element (1,2) of the matrix is -sin(x); rounding may push it just past 1, where asin would
    // give NaN.
    const float sx = std::clamp(-R(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    // Beyond about 89.7 degrees of pitch, cos(x) is near 0 and both atan2 calls would work on
    // noise.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Looking straight up or down: z and y turn about the same axis, so put it all in y.
        z = 0.0f;
        y = std::atan2(-R(2, 0), R(0, 0));
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::quat Quaternion::AngleAxis(float degrees, const glm::vec3& axis) {
    const glm::vec3 n = Vector3::Normalize(axis);
    if (n == glm::vec3(0.0f) || !std::isfinite(degrees))
        return Identity();
    return glm::angleAxis(glm::radians(degrees), n);
}

glm::quat Quaternion::LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const glm::vec3 f = Vector3::Normalize(forward);
    if (f == glm::vec3(0.0f))
        return Identity();
    glm::vec3 r = glm::cross(up, f);
    // Also taken when up is zero, since the cross product then vanishes too.
    if (glm::length(r) < Vector3::kNormalizeEpsilon)
        return FromToRotation({0, 0, 1}, f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return Normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

glm::quat Quaternion::FromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 a = Vector3::Normalize(from), b = Vector3::Normalize(to);
    if (a == glm::vec3(0.0f) || b == glm::vec3(0.0f))
        return Identity();
    const float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-6f)
        return Identity();
    // Opposite vectors leave the axis of the half turn open and would make s below nearly 0, so a
    // perpendicular is picked, from y when a lies along x.
    if (d <= -1.0f + 1e-6f) {
        glm::vec3 axis = glm::cross(glm::vec3(1, 0, 0), a);
        if (glm::length(axis) < 1e-6f)
            axis = glm::cross(glm::vec3(0, 1, 0), a);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    const glm::vec3 axis = glm::cross(a, b);
    // Half-angle form without trigonometry: for a right angle d = 0, s = 1.414 and w = 0.707,
    // which is cos(45 degrees).
    const float s = std::sqrt((1.0f + d) * 2.0f);
    return glm::normalize(glm::quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

glm::quat Quaternion::Slerp(const glm::quat& a, const glm::quat& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

glm::quat Quaternion::SlerpUnclamped(const glm::quat& a, const glm::quat& b, float t) {
    return Normalize(glm::slerp(Normalize(a), Normalize(b), t));
}

glm::quat Quaternion::Lerp(const glm::quat& a, const glm::quat& b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping the sign blends along the shorter way.
    glm::quat end = glm::dot(a, b) < 0.0f ? -b : b;
    return Normalize(a * (1.0f - t) + end * t);
}

glm::quat Quaternion::RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f)
        return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 prevents overshooting. A
    // negative limit turns away from the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(std::fabs(glm::dot(Normalize(a), Normalize(b))), 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling. Angles under about 0.16
    // degrees read as 0, which makes RotateTowards land exactly on its target.
    return d > 1.0f - 1e-6f ? 0.0f : glm::degrees(std::acos(d) * 2.0f);
}

float Quaternion::Dot(const glm::quat& a, const glm::quat& b) {
    return glm::dot(a, b);
}
glm::quat Quaternion::Inverse(const glm::quat& q) {
    return glm::inverse(Normalize(q));
}

glm::quat Quaternion::Normalize(const glm::quat& q) {
    const float len = std::sqrt(glm::dot(q, q));
    // Written as a negated comparison so that a NaN length also ends up here.
    if (!(len > 1e-6f) || !std::isfinite(len))
        return Identity();
    return q / len;
}

}  // namespace Platform
