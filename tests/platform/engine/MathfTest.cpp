/*
 * Checks the float helpers against tables of inputs and expected results, with most weight on the
 * edges: halves, negative values, NaN, infinity and empty ranges. The functions are called
 * directly and need no engine. Conversions to int must saturate, and angle functions must take the
 * short way round a circle of 360 degrees. SmoothDamp is the one with state, which the caller
 * holds in a velocity variable between calls.
 */
#include "platform/engine/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Platform;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(MathfTest, RoundToIntRoundsHalfToEvenAndNeverOverflows) {
    struct Case {
        float in;
        int out;
    };
    // Halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both give 2, and 3.5 gives 4. NaN
    // gives 0. Values beyond the int range, such as 3e9, stop at its ends, because a plain cast of
    // them is undefined in C++.
    const std::vector<Case> cases = {
        {0.5f, 0},   {1.5f, 2},  {2.5f, 2},    {3.5f, 4},     {-0.5f, 0},   {-1.5f, -2},
        {-2.5f, -2}, {0.49f, 0}, {0.51f, 1},   {2.6f, 3},     {-2.6f, -3},  {0.0f, 0},
        {7.0f, 7},   {kNaN, 0},  {kInf, kMax}, {-kInf, kMin}, {3e9f, kMax}, {-3e9f, kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out);
    }
}

TEST(MathfTest, FloorAndCeilToIntSaturate) {
    struct Case {
        float in;
        int floor, ceil;
    };
    // Negative input shows the difference from cutting off the fraction: -1.5 has floor -2 and
    // ceiling -1.
    const std::vector<Case> cases = {
        {1.5f, 1, 2}, {-1.5f, -2, -1}, {2.0f, 2, 2}, {kNaN, 0, 0}, {1e20f, kMax, kMax}, {-1e20f, kMin, kMin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Mathf::FloorToInt(c.in), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.in), c.ceil);
    }
}

TEST(MathfTest, RepeatUsesFloorModulo) {
    struct Case {
        float t, length, out;
    };
    // The result stays from 0 up to but not including the length. For -10 and 360 the floor of the
    // quotient is -1, so -10 + 360 = 350, where fmod would give -10. A zero length and a NaN input
    // both have to give 0.
    const std::vector<Case> cases = {
        {370.0f, 360.0f, 10.0f}, {-10.0f, 360.0f, 350.0f}, {-370.0f, 360.0f, 350.0f},
        {360.0f, 360.0f, 0.0f},  {0.0f, 360.0f, 0.0f},     {5.5f, 2.0f, 1.5f},
        {-0.5f, 2.0f, 1.5f},     {1.0f, 0.0f, 0.0f},       {kNaN, 360.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.t) + " mod " + std::to_string(c.length));
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.out, 1e-4f);
    }
}

TEST(MathfTest, DeltaAngleIsTheShortestSignedTurn) {
    struct Case {
        float from, to, out;
    };
    // From 0 to 270 is shorter backwards, hence -90. Exactly half a turn comes out as +180. Whole
    // turns drop out: -720 to 30 differs by 750, which leaves 30.
    const std::vector<Case> cases = {
        {0, 90, 90},   {0, 270, -90},  {350, 10, 20},  {10, 350, -20},
        {0, 180, 180}, {-720, 30, 30}, {0, -190, 170}, {45, 45, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        EXPECT_NEAR(Mathf::DeltaAngle(c.from, c.to), c.out, 1e-4f);
    }
}

TEST(MathfTest, LerpClampAndInverseLerp) {
    struct Case {
        float a, b, t, lerp, unclamped;
    };
    // With t = 2 the clamped form stops at 10 and the unclamped one runs on to 20. The last row
    // has a above b, so the range may also run downwards.
    const std::vector<Case> cases = {
        {0, 10, 0.5f, 5, 5},
        {0, 10, -1, 0, -10},
        {0, 10, 2, 10, 20},
        {10, 0, 0.25f, 7.5f, 7.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.t), c.lerp);
        EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(c.a, c.b, c.t), c.unclamped);
    }
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // Equal ends would mean dividing by zero; the result is 0 instead.
    EXPECT_EQ(Mathf::InverseLerp(10, 10, 15), 0.0f);
    // The short way from 350 to 10 is +20, and half of it leads to 360. The result is not wrapped
    // back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
}

TEST(MathfTest, MoveTowardsNeverOvershoots) {
    struct Case {
        float current, target, maxDelta, out;
    };
    const std::vector<Case> cases = {
        {0, 10, 3, 3}, {0, 10, 30, 10}, {10, 0, 3, 7}, {5, 5, 1, 5}, {0, -1, 0.25f, -0.25f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.out);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // The step of 50 is larger than the 20 degrees left, so the target itself comes back as 10,
    // not as 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershootAndSurvivesZeroTime) {
    struct Case {
        float target, smoothTime, maxSpeed;
    };
    // The last row limits the speed to 2 per second. The 300 steps of 1/30 second make 10 seconds,
    // enough to cover 20 units, so the distance of 10 can still be completed.
    const std::vector<Case> cases = {
        {10, 0.3f, Mathf::Infinity}, {-4, 0.1f, Mathf::Infinity}, {10, 0.3f, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // velocity is updated by each call and passed to the next. It has to live outside the
        // loop, or every step would start from rest.
        float value = 0, velocity = 0;
        float previousDistance = std::fabs(c.target);
        for (int i = 0; i < 300; ++i) {
            value = Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, c.maxSpeed, 1.0f / 30.0f);
            const float distance = std::fabs(c.target - value);
            // The small slack allows for float rounding near the target, where the steps become
            // tiny.
            EXPECT_LE(distance, previousDistance + 1e-5f);
            EXPECT_TRUE(c.target > 0 ? value <= c.target : value >= c.target);
            previousDistance = distance;
        }
        EXPECT_NEAR(value, c.target, 1e-2f);
    }
    // With 0 as the last argument the value must stay at 3, and the velocity must not turn into
    // NaN.
    float v = 1.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 10.0f, v, 0.3f, 0.0f), 3.0f);
    EXPECT_FALSE(std::isnan(v));
}

TEST(MathfTest, SmallHelpers) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    // 1 + 1e-7 rounds to the next float after 1, the smallest difference possible there.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    // The value climbs to 2 and comes back down, so 3 lands on 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3.0f, 2.0f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_EQ(Mathf::Round(2.5f), 2.0f);
    EXPECT_EQ(Mathf::ToIntSaturating(std::nan("")), 0);
}

}  // namespace
