/*
 * Checks the rotation helpers by what they do to directions: most tests build a quaternion, turn
 * +z (forward) and +y (up) with it, and compare the result with known vectors. This avoids
 * comparing components, since q and -q stand for the same rotation. Angles are in degrees. Input
 * without a direction, such as a zero vector or a zero quaternion, must give the identity and no
 * NaN.
 */
#include "platform/engine/Quaternion.h"

#include <gtest/gtest.h>

#include "platform/engine/Vector3.h"

using namespace Platform;

namespace {

// Compares each axis by itself, so a failure names the one that is off. The default tolerance
// suits unit vectors; callers that compare degrees pass a wider one.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps) << "x";
    EXPECT_NEAR(a.y, b.y, eps) << "y";
    EXPECT_NEAR(a.z, b.z, eps) << "z";
}

TEST(QuaternionTest, EulerTurnsForwardTheHostWay) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;  // where +z ends up
        glm::vec3 up;       // where +y ends up
    };
    // The rows with two angles fix the order of the turns. For {90, 90, 0} the pitch takes up from
    // +y to +z, and the yaw then takes it to +x. With the yaw first, up would end at +z instead.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},    {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},   // yaw right
        {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}}, {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},  // pitch down
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},                                        // roll left
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},  // pitch then yaw: z, then x, then y
        {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.euler.x) + "," + std::to_string(c.euler.y) + "," +
                     std::to_string(c.euler.z));
        const glm::quat q = Quaternion::Euler(c.euler);
        ExpectNear(q * glm::vec3(0, 0, 1), c.forward);
        ExpectNear(q * glm::vec3(0, 1, 0), c.up);
    }
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    // Angles come back in the range from 0 to 360: -90 reads as 270 and 450 as 90.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},           {{0, -90, 0}, {0, 270, 0}}, {{0, 450, 0}, {0, 90, 0}},
        {{10, 20, 30}, {10, 20, 30}},     {{-10, 0, 0}, {350, 0, 0}}, {{30, 200, 350}, {30, 200, 350}},
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.in.x) + "," + std::to_string(c.in.y) + "," + std::to_string(c.in.z));
        const glm::vec3 e = Quaternion::EulerAngles(Quaternion::Euler(c.in));
        ExpectNear(e, c.out, 2e-2f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The upper end is excluded, so a full turn must read as 0 and rounding must not
            // produce 360.
            EXPECT_LT(e[i], 360.0f);
        }
    }
    // Straight down: the rotation survives the round trip even though the angles are ambiguous.
    const glm::quat down = Quaternion::Euler(90, 30, 0);
    // At a pitch of 90, yaw and roll turn about the same line, so many angle triples describe one
    // rotation. The test therefore compares the rotations and not the three numbers.
    const glm::quat back = Quaternion::Euler(Quaternion::EulerAngles(down));
    EXPECT_LT(Quaternion::Angle(down, back), 0.1f);
}

TEST(QuaternionTest, LookRotation) {
    struct Case {
        glm::vec3 forward, up;
        glm::vec3 expectedForward;
        glm::vec3 expectedUp;
    };
    // Forward need not have length 1: {0, 0, -5} counts as {0, 0, -1}. Up is only a hint and is
    // made perpendicular to forward, so for {1, 1, 0} it tilts back to {-0.707, 0.707, 0}.
    const std::vector<Case> cases = {
        {{0, 0, 1}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, -5}, {0, 1, 0}, {0, 0, -1}, {0, 1, 0}},
        {{1, 1, 0}, {0, 1, 0}, {0.70711f, 0.70711f, 0}, {-0.70711f, 0.70711f, 0}},
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},      // zero forward: identity
        {{0, 1e-6f, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}},  // too short to mean a direction
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.forward.x) + "," + std::to_string(c.forward.y) + "," +
                     std::to_string(c.forward.z));
        const glm::quat q = Quaternion::LookRotation(c.forward, c.up);
        ExpectNear(q * glm::vec3(0, 0, 1), c.expectedForward);
        ExpectNear(q * glm::vec3(0, 1, 0), c.expectedUp);
    }
    // Forward along up still faces forward and gives no NaN.
    const glm::quat q = Quaternion::LookRotation({0, 1, 0}, {0, 1, 0});
    // Only forward is checked, because an up hint parallel to it leaves the roll open.
    ExpectNear(q * glm::vec3(0, 0, 1), {0, 1, 0});
}

TEST(QuaternionTest, AngleAxisSlerpAndRotateTowards) {
    struct AxisCase {
        float degrees;
        glm::vec3 axis, forward;
    };
    // An axis of length 5 must turn by the same angle as one of length 1. A zero axis gives no
    // turn at all, so forward stays at +z.
    const std::vector<AxisCase> axisCases = {
        {90, {0, 1, 0}, {1, 0, 0}},
        {90, {0, 5, 0}, {1, 0, 0}},
        {180, {0, 1, 0}, {0, 0, -1}},
        {45, {0, 0, 0}, {0, 0, 1}},
    };
    for (const auto& c : axisCases)
        ExpectNear(Quaternion::AngleAxis(c.degrees, c.axis) * glm::vec3(0, 0, 1), c.forward);

    const glm::quat a = Quaternion::Identity();
    const glm::quat b = Quaternion::Euler(0, 90, 0);
    struct SlerpCase {
        float t, yaw;
    };
    // t is clamped to 0..1: -1 stays at the start and 2 stops at 90.
    const std::vector<SlerpCase> slerpCases = {{0, 0}, {0.5f, 45}, {1, 90}, {-1, 0}, {2, 90}};
    for (const auto& c : slerpCases) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(Quaternion::EulerAngles(Quaternion::Slerp(a, b, c.t)).y, c.yaw, 1e-2f);
    }
    struct TowardsCase {
        float maxDegrees, resultAngleFromStart;
    };
    // A step larger than the 90 degrees between a and b ends at b and does not go past it.
    const std::vector<TowardsCase> towards = {{10, 10}, {90, 90}, {200, 90}, {0, 0}};
    for (const auto& c : towards) {
        SCOPED_TRACE(c.maxDegrees);
        EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, c.maxDegrees)),
                    c.resultAngleFromStart, 1e-2f);
    }
    EXPECT_NEAR(Quaternion::Angle(a, b), 90.0f, 1e-3f);
    // Exactly zero is expected, with no small remainder from rounding.
    EXPECT_EQ(Quaternion::Angle(b, b), 0.0f);
    // Slerp takes the short way even when the quaternions have opposite signs.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, -b, 0.5f)), 45.0f, 1e-2f);
}

TEST(QuaternionTest, FromToRotationAndNormalize) {
    struct Case {
        glm::vec3 from, to;
    };
    // For opposite directions the cross product is zero and gives no axis, so one at right angles
    // has to be chosen. Both z and x are tried, since a fixed helper axis could be parallel to one
    // of them. Equal directions must give no turn.
    const std::vector<Case> cases = {
        {{0, 0, 1}, {1, 0, 0}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-1, 0, 0}},
        {{0, 2, 0}, {0, 0, 3}}, {{1, 1, 1}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y) + "," + std::to_string(c.to.z));
        // A rotation keeps length, so both sides are normalized first: {0, 2, 0} can be turned
        // towards {0, 0, 3} but never onto it.
        ExpectNear(Quaternion::FromToRotation(c.from, c.to) * Vector3::Normalize(c.from),
                   Vector3::Normalize(c.to));
    }
    // A quaternion of length 0 cannot be scaled to length 1, so Normalize has to return the
    // identity instead of dividing by zero.
    const glm::quat zero(0, 0, 0, 0);
    EXPECT_EQ(Quaternion::Normalize(zero), Quaternion::Identity());
    EXPECT_EQ(Quaternion::FromToRotation({0, 0, 0}, {1, 0, 0}), Quaternion::Identity());
}

}  // namespace
