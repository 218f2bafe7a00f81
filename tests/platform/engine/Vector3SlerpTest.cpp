/*
 * Checks spherical interpolation between vectors: the direction turns through the angle while the
 * length is blended linearly. One table covers inputs with a single right answer, and a second
 * test covers opposite vectors, where only properties of the result can be checked.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Vector3.h"

using namespace Platform;

namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(Vector3SlerpTest, TurnsThroughTheAngleAndBlendsTheLength) {
    const float h = std::sqrt(0.5f);
    struct Case {
        const char* name;
        glm::vec3 a, b;
        float t;
        glm::vec3 expected;
    };
    // From length 1 to 3 the halfway length is 2, and the halfway direction is (h, h, 0), hence
    // (2h, 2h, 0). A zero vector has no direction to turn, so those cases expect a plain linear
    // blend.
    const Case cases[] = {
        {"halfway round a right angle", {1, 0, 0}, {0, 0, 1}, 0.5f, {h, 0, h}},
        {"the length goes linearly", {1, 0, 0}, {0, 3, 0}, 0.5f, {2 * h, 2 * h, 0}},
        {"the start", {1, 0, 0}, {0, 0, 2}, 0, {1, 0, 0}},
        {"the end", {1, 0, 0}, {0, 0, 2}, 1, {0, 0, 2}},
        {"t above 1 is clamped", {1, 0, 0}, {0, 0, 2}, 3, {0, 0, 2}},
        {"t below 0 is clamped", {1, 0, 0}, {0, 0, 2}, -1, {1, 0, 0}},
        {"the same direction", {0, 2, 0}, {0, 4, 0}, 0.25f, {0, 2.5f, 0}},
        {"from zero, linearly", {0, 0, 0}, {0, 0, 4}, 0.25f, {0, 0, 1}},
        {"to zero, linearly", {4, 0, 0}, {0, 0, 0}, 0.25f, {3, 0, 0}},
        {"both zero", {0, 0, 0}, {0, 0, 0}, 0.5f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 v = Vector3::Slerp(c.a, c.b, c.t);
        EXPECT_NEAR(glm::length(v - c.expected), 0.0f, 1e-5f) << v.x << "," << v.y << "," << v.z;
    }
}

TEST(Vector3SlerpTest, OppositeVectorsTurnAboutSomePerpendicularAxis) {
    const glm::vec3 pairs[][2] = {{{1, 0, 0}, {-1, 0, 0}}, {{0, 2, 0}, {0, -2, 0}}, {{0, 0, 1}, {0, 0, -3}}};
    for (const auto& p : pairs) {
        // Opposite ends do not fix a plane of rotation, so the exact midpoint is left open.
        const glm::vec3 mid = Vector3::Slerp(p[0], p[1], 0.5f);
        ASSERT_TRUE(Finite(mid));
        // A quarter turn: perpendicular to both ends, with the blended length.
        EXPECT_NEAR(glm::dot(mid, p[0]), 0.0f, 1e-4f);
        // For the last pair the lengths 1 and 3 give 2.
        EXPECT_NEAR(glm::length(mid), (glm::length(p[0]) + glm::length(p[1])) / 2, 1e-4f);
        EXPECT_NEAR(glm::length(Vector3::Slerp(p[0], p[1], 1) - p[1]), 0.0f, 1e-4f);
    }
    // Nearly opposite and tiny inputs stay finite too.
    EXPECT_TRUE(Finite(Vector3::Slerp({1, 0, 0}, {-1, 1e-7f, 0}, 0.3f)));
    // The squared length, 1e-40, is below the smallest normal float, so dividing by it or its root
    // is delicate.
    EXPECT_TRUE(Finite(Vector3::Slerp({1e-20f, 0, 0}, {0, 1, 0}, 0.3f)));
    EXPECT_TRUE(Finite(Vector3::SlerpUnclamped({1, 0, 0}, {0, 1, 0}, 2.0f)));
}

}  // namespace
