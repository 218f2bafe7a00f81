/*
 * Converts doubles to int32 for the game formulas: both conversions first make a whole double,
 * then pass it to one shared helper that deals with NaN and out-of-range values before the cast.
 */
#include "backend/data/config/MathUtil.h"

#include <cmath>
#include <limits>

namespace Backend::Gloamkin::Data::Util {

namespace {

constexpr double kMin = static_cast<double>(std::numeric_limits<std::int32_t>::min());
constexpr double kMax = static_cast<double>(std::numeric_limits<std::int32_t>::max());

// A whole double to int32 without undefined behaviour: NaN is 0, the rest saturates.
std::int32_t Saturate(double whole) {
    if (std::isnan(whole))
        return 0;
    if (whole <= kMin)
        return std::numeric_limits<std::int32_t>::min();
    if (whole >= kMax)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole);
}

}  // namespace

std::int32_t MathUtil::RoundToInt(double value) {
    if (std::isnan(value))
        return 0;
    // floor goes towards minus infinity, so a finite value has diff in [0, 1) even when negative:
    // -2.5 gives floor -3 and diff 0.5, and as -3 is odd the result is -2.
    double floor = std::floor(value);
    double diff = value - floor;
    double rounded = floor;
    if (diff > 0.5) {
        rounded = floor + 1.0;
    } else if (diff == 0.5) {
        // Exactly halfway: the even neighbour.
        rounded = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    }
    return Saturate(rounded);
}

std::int32_t MathUtil::FloorToInt(double value) {
    return Saturate(std::floor(value));
}

// The upper bound is applied last and wins when the bounds cross: Clamp(5, 10, 3) gives 3.
std::int32_t MathUtil::Clamp(std::int32_t x, std::int32_t min, std::int32_t max) {
    std::int32_t low = x > min ? x : min;
    return max < low ? max : low;
}

}  // namespace Backend::Gloamkin::Data::Util
