#pragma once
// Vector helpers with the host's conventions over glm::vec3 (left-handed, y up, +z forward).
#include <glm/glm.hpp>

namespace Platform {

struct Vector3 {
    static constexpr glm::vec3 zero{0, 0, 0};
    static constexpr glm::vec3 one{1, 1, 1};
    static constexpr glm::vec3 up{0, 1, 0};
    static constexpr glm::vec3 down{0, -1, 0};
    static constexpr glm::vec3 forward{0, 0, 1};
    static constexpr glm::vec3 back{0, 0, -1};
    static constexpr glm::vec3 right{1, 0, 0};
    static constexpr glm::vec3 left{-1, 0, 0};
    static constexpr float kNormalizeEpsilon = 1e-5f;

    static float Magnitude(const glm::vec3& v);
    static float SqrMagnitude(const glm::vec3& v);
    // A vector shorter than 1e-5 normalises to zero (never NaN).
    static glm::vec3 Normalize(const glm::vec3& v);
    static float Distance(const glm::vec3& a, const glm::vec3& b);
    static float Dot(const glm::vec3& a, const glm::vec3& b);
    static glm::vec3 Cross(const glm::vec3& a, const glm::vec3& b);
    static glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);  // t clamped to 0..1
    static glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
    // Turns a towards b through the angle between them while the length goes linearly from |a| to |b|
    // (t clamped to 0..1). Opposite vectors turn about an axis perpendicular to a; a zero vector blends
    // linearly. Never NaN for finite input.
    static glm::vec3 Slerp(const glm::vec3& a, const glm::vec3& b, float t);
    static glm::vec3 SlerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
    static glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistanceDelta);
    static glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& currentVelocity,
                                float smoothTime, float maxSpeed, float deltaTime);
    static glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
    static glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& planeNormal);
    static glm::vec3 Project(const glm::vec3& v, const glm::vec3& onNormal);
    static float Angle(const glm::vec3& from, const glm::vec3& to);  // degrees, 0..180
    static float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
};

}  // namespace Platform
