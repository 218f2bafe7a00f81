#pragma once
// Scalar helpers with the host's conventions: rounding half to even, floor-based wrapping of angles,
// and integer conversions that never overflow (NaN gives 0, out-of-range values saturate).
#include <limits>

namespace Platform {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);
    static float Lerp(float a, float b, float t);  // t clamped to 0..1
    static float LerpUnclamped(float a, float b, float t);
    static float InverseLerp(float a, float b, float value);  // 0 when a == b
    static float LerpAngle(float a, float b, float t);
    static float MoveTowards(float current, float target, float maxDelta);
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    static float SmoothStep(float from, float to, float t);
    // Critically damped spring towards target; currentVelocity is carried between calls.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float deltaTime);
    // t - floor(t / length) * length, kept in 0..length.
    static float Repeat(float t, float length);
    static float PingPong(float t, float length);
    // Shortest signed difference from current to target in degrees, in -180..180.
    static float DeltaAngle(float current, float target);
    static bool Approximately(float a, float b);
    static float Sign(float f);  // 1 for 0 and positive, -1 for negative

    // Round half to even, like the host. NaN: 0; beyond int's range: the nearest limit.
    static float Round(float f);
    static int RoundToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    // Saturating conversion of an integral-valued double (NaN: 0).
    static int ToIntSaturating(double d);
};

}  // namespace Platform
