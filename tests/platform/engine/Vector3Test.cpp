/*
 * Checks the vector helpers against hand-worked values, with weight on the inputs where a naive
 * formula would divide by zero or overshoot. Most checks are single calls; the damping test
 * instead feeds position and velocity back in step after step.
 */
#include "platform/engine/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Platform;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Vector3Test, NormalizeGivesZeroBelowTheThreshold) {
    struct Case {
        glm::vec3 in, out;
    };
    // The cut-off lies between the lengths 9e-6, which gives zero, and 2e-5, which still gives a
    // unit vector.
    const std::vector<Case> cases = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}}, {{0, 0, 0}, {0, 0, 0}},   {{9e-6f, 0, 0}, {0, 0, 0}},
        {{2e-5f, 0, 0}, {1, 0, 0}},   {{0, -5, 0}, {0, -1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.x);
        ExpectNear(Vector3::Normalize(c.in), c.out);
    }
    // NaN never equals itself, so the exact comparison below also proves that no NaN came through.
    const glm::vec3 nan = Vector3::Normalize({std::nanf(""), 0, 0});
    EXPECT_EQ(nan, glm::vec3(0.0f));
}

TEST(Vector3Test, MoveTowardsAndLerp) {
    struct Case {
        glm::vec3 from, to;
        float maxDelta;
        glm::vec3 out;
    };
    // The distance to (3, 4, 0) is 5, so a step of 2.5 covers half of it. Equal ends have distance
    // zero and must not be divided by it.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},
        {{0, 0, 0}, {10, 0, 0}, 30, {10, 0, 0}},
        {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},
        {{1, 1, 1}, {1, 1, 1}, 1, {1, 1, 1}},
    };
    for (const auto& c : cases)
        ExpectNear(Vector3::MoveTowards(c.from, c.to, c.maxDelta), c.out);
    ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f), {5, 10, 15});
    ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 3), {10, 20, 30});
    ExpectNear(Vector3::LerpUnclamped({0, 0, 0}, {1, 0, 0}, 3), {3, 0, 0});
}

TEST(Vector3Test, AnglesAndProjections) {
    struct Case {
        glm::vec3 from, to;
        float angle, signedAboutUp;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1}, {1, 0, 0}, 90, 90},  // turning right about +y is positive (left-handed)
        {{0, 0, 1}, {-1, 0, 0}, 90, -90}, {{0, 0, 1}, {0, 0, -1}, 180, 180},
        {{0, 0, 1}, {0, 0, 2}, 0, 0},     {{0, 0, 0}, {1, 0, 0}, 0, 0},  // zero vector: no angle, no NaN
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.z));
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, {0, 1, 0}), c.signedAboutUp, 1e-3f);
    }
    ExpectNear(Vector3::ProjectOnPlane({1, 2, 3}, {0, 1, 0}), {1, 0, 3});
    // A zero normal describes no plane, so the vector comes back unchanged.
    ExpectNear(Vector3::ProjectOnPlane({1, 2, 3}, {0, 0, 0}), {1, 2, 3});
    // The axis need not be a unit vector: the dot product 4 over the squared length 4 gives a
    // factor of 1.
    ExpectNear(Vector3::Project({1, 2, 3}, {0, 2, 0}), {0, 2, 0});
    ExpectNear(Vector3::ClampMagnitude({3, 4, 0}, 1), {0.6f, 0.8f, 0});
    ExpectNear(Vector3::ClampMagnitude({0.3f, 0.4f, 0}, 1), {0.3f, 0.4f, 0});
    EXPECT_FLOAT_EQ(Vector3::Distance({0, 0, 0}, {3, 4, 0}), 5.0f);
}

TEST(Vector3Test, SmoothDampSettlesOnTarget) {
    struct Case {
        glm::vec3 target;
        float maxSpeed;
    };
    const std::vector<Case> cases = {{{10, 0, -5}, 1e9f}, {{1, 2, 3}, 1.0f}};
    for (const auto& c : cases) {
        glm::vec3 v(0.0f), velocity(0.0f);
        // This is 20 seconds of simulated time, and velocity carries over between the calls. The
        // second target is about 3.74 away, so at a speed limit of 1 it needs nearly 4 seconds at
        // least.
        for (int i = 0; i < 600; ++i)
            v = Vector3::SmoothDamp(v, c.target, velocity, 0.2f, c.maxSpeed, 1.0f / 30.0f);
        ExpectNear(v, c.target, 1e-2f);
    }
    // The velocity starts non-zero, yet a time step of zero must leave the position where it is.
    glm::vec3 velocity(1.0f);
    ExpectNear(Vector3::SmoothDamp({1, 1, 1}, {5, 5, 5}, velocity, 0.2f, 10, 0), {1, 1, 1});
}

}  // namespace
