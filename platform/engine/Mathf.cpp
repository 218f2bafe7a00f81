/*
 * Scalar maths built from a few shared primitives. Clamp01 bounds the interpolation factors,
 * Repeat does the wrapping for the angle functions and PingPong, and ToIntSaturating is the last
 * step of each float-to-int conversion. Nothing is stored here; SmoothDamp passes on a velocity
 * that the caller keeps.
 */
#include "platform/engine/Mathf.h"

#include "platform/engine/SmoothDamp.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float Mathf::Clamp(float value, float min, float max) {
    // A NaN fails both comparisons and comes back unchanged.
    return value < min ? min : (value > max ? max : value);
}
int Mathf::Clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
float Mathf::Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
float Mathf::Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float Mathf::LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
float Mathf::InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}

float Mathf::LerpAngle(float a, float b, float t) {
    // Goes the short way round: from 350 to 10, Repeat turns -340 into 20, so t = 0.5 gives 360.
    // The result is not wrapped back into 0..360.
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Snapping to target prevents overshoot. A negative maxDelta never passes this test, so the
    // value moves away from target.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    // Within reach the result is target itself, not current + delta: 350 towards 10 with a step of
    // 30 gives 10, but with a step of 5 gives 355.
    if (-maxDelta < delta && delta < maxDelta)
        return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    return Detail::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float deltaTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
}

float Mathf::Repeat(float t, float length) {
    // The negated test also catches a NaN length.
    if (!(length > 0.0f) || !std::isfinite(t))
        return 0.0f;
    // Rounding can land on length itself: a tiny negative t with length 360 gives 360, not 0.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    // One period is there and back: with length 3, t = 4 gives 3 - |4 - 3| = 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Sign(float f) {
    return f >= 0.0f ? 1.0f : -1.0f;
}

float Mathf::Round(float f) {
    if (!std::isfinite(f))
        return std::isnan(f) ? 0.0f : f;
    const double d = f;
    const double r = std::round(d);  // halves away from zero
    // An exact half goes to the even neighbour: 2.5 halves to 1.25, rounds to 1 and doubles to 2,
    // while 3.5 gives 4.
    if (std::fabs(d - std::trunc(d)) == 0.5)
        return static_cast<float>(2.0 * std::round(d / 2.0));
    return static_cast<float>(r);
}

int Mathf::RoundToInt(float f) {
    return ToIntSaturating(Round(f));
}
int Mathf::FloorToInt(float f) {
    return ToIntSaturating(std::floor(static_cast<double>(f)));
}
int Mathf::CeilToInt(float f) {
    return ToIntSaturating(std::ceil(static_cast<double>(f)));
}

int Mathf::ToIntSaturating(double d) {
    if (std::isnan(d))
        return 0;
    // A double holds both int limits exactly, so these tests leave only values the cast can
    // represent; casting anything beyond is undefined behaviour.
    if (d >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (d <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(d);
}

}  // namespace Platform
