/*
 * Checks that Camera's conversions between world and screen undo each other, follow the pixel
 * layout and stay finite when the projection has no inverse. The fixture holds a running engine
 * and a 1600 by 900 screen, and MakeCamera supplies a moved and turned camera for the tests that
 * need one. Points go out through WorldToScreenPoint and come back through ScreenPointToRay and
 * ScreenToWorldPoint, compared within small tolerances.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Quaternion.h"

using namespace Platform;

namespace {

// Removes from d its part along the ray and measures the rest, which is right only for a direction
// of length 1. With origin 0, direction (0, 0, 1) and p (3, 4, 10), the rest is (3, 4, 0) and the
// distance 5.
float DistanceToRay(const Ray& r, const glm::vec3& p) {
    const glm::vec3 d = p - r.origin;
    return glm::length(d - r.direction * glm::dot(d, r.direction));
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class CameraProjectionTest : public ::testing::Test {
protected:
    CameraProjectionTest() { Camera::SetScreenSize({1600, 900}); }
    // The camera is off the origin and turned about three axes, so a swapped axis or a wrong sign
    // does not cancel out.
    Camera& MakeCamera(bool orthographic) {
        GameObject& go = GameObject::Create("Camera");
        go.GetTransform().SetPosition({3, 4, -5});
        go.GetTransform().SetRotation(Quaternion::Euler(20, 30, 5));
        auto& c = go.AddComponent<Camera>();
        c.orthographic = orthographic;
        c.orthographicSize = 6;
        c.fieldOfView = 50;
        return c;
    }
    EngineScope engine;
};

TEST_F(CameraProjectionTest, AScreenPointLeadsBackToTheWorldPointItCameFrom) {
    const glm::vec3 points[] = {{3, 4, 5}, {0, 0, 0}, {10, 2, 20}, {-4, 8, 3}};
    // Left and right differ (-0.2 and 0.5), as do bottom and top, so code that assumed a symmetric
    // view would miss the points.
    const glm::mat4 offCentre = glm::frustum(-0.2f, 0.5f, -0.1f, 0.3f, 0.5f, 200.0f);
    struct Case {
        const char* name;
        bool orthographic;
        const glm::mat4* projection;
    };
    const Case cases[] = {{"perspective", false, nullptr},
                          {"orthographic", true, nullptr},
                          {"a set off-centre frustum", false, &offCentre}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScope scope;
        Camera& cam = MakeCamera(c.orthographic);
        if (c.projection)
            cam.SetProjectionMatrix(*c.projection);
        for (const glm::vec3& p : points) {
            const glm::vec3 screen = cam.WorldToScreenPoint(p);
            // z is the depth along the camera's forward.
            EXPECT_NEAR(screen.z, glm::dot(p - cam.GetTransform().Position(), cam.GetTransform().Forward()),
                        1e-3f);
            EXPECT_LT(DistanceToRay(cam.ScreenPointToRay(screen), p), 1e-3f);
            EXPECT_LT(glm::length(cam.ScreenToWorldPoint(screen) - p), 1e-3f);
        }
    }
}

TEST_F(CameraProjectionTest, TheScreenIsLaidOutFromTheBottomLeftInPixels) {
    GameObject& go = GameObject::Create("Camera");
    auto& cam = go.AddComponent<Camera>();
    cam.orthographic = false;
    cam.fieldOfView = 90;  // the top edge of the view is as high as it is far
    const glm::vec3 centre = cam.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 800, 1e-2f);
    EXPECT_NEAR(centre.y, 450, 1e-2f);
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    // At 90 degrees half the view's height at depth 10 is 10 * tan(45) = 10, so y = 10 lands on
    // the top edge: 450 + 450 = 900.
    const glm::vec3 top = cam.WorldToScreenPoint({0, 10, 10});
    EXPECT_NEAR(top.y, 900, 1e-2f);
    const glm::vec3 right = cam.WorldToScreenPoint({5, 0, 10});  // aspect 16:9, so right edge at x 17.8
    EXPECT_GT(right.x, 800);
    // The viewport rectangle moves and scales the pixels.
    cam.rect = {0.5f, 0, 0.5f, 1};
    // The rectangle now covers x from 800 to 1600, and its middle is 1200.
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 10}).x, 1200, 1e-2f);
    const Ray ray = cam.ScreenPointToRay(glm::vec2(1200, 450));
    EXPECT_NEAR(ray.direction.z, 1, 1e-5f);
}

TEST_F(CameraProjectionTest, AProjectionThatCannotBeInvertedGivesTheCameraAndNeverNaN) {
    Camera& cam = MakeCamera(false);
    // With all zeros the determinant is 0 and the projected w is 0, so a plain inverse or a
    // division by w would give infinities or NaN.
    cam.SetProjectionMatrix(glm::mat4(0.0f));
    const glm::vec3 at = cam.GetTransform().Position();
    EXPECT_TRUE(Finite(cam.WorldToScreenPoint({1, 2, 3})));
    EXPECT_EQ(cam.ScreenToWorldPoint({10, 10, 5}), at);
    const Ray ray = cam.ScreenPointToRay(glm::vec2(10, 10));
    EXPECT_EQ(ray.origin, at);
    EXPECT_LT(glm::length(ray.direction - cam.GetTransform().Forward()), 1e-5f);
    // Back on the derived projection the same call gives another point, which shows that the
    // fallback came from the matrix alone.
    cam.ResetProjectionMatrix();
    EXPECT_NE(cam.ScreenToWorldPoint({10, 10, 5}), at);
    // A point on the camera's own plane projects somewhere finite.
    EXPECT_TRUE(Finite(cam.WorldToScreenPoint(at)));
}

}  // namespace
