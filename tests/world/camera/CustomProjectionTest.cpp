#include "world/camera/CustomProjection.h"

#include <optional>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RenderPipeline.h"
#include "shell/managers/GameManager.h"
#include "tests/support/Frames.h"

namespace WorldTest {
namespace {

using harrowlane::pixelperfectcamera::PixelPerfectCamera;
using namespace Platform;

void ExpectMatrixNear(const glm::mat4& actual, const glm::mat4& expected) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << "row " << r << ", column " << c;
}

// Row-major rows, as one would write the matrix down.
glm::mat4 Rows(glm::vec4 r0, glm::vec4 r1, glm::vec4 r2, glm::vec4 r3) {
    return glm::transpose(glm::mat4(r0, r1, r2, r3));
}

// A fresh engine with a room camera: pixel-perfect (16 pixels per unit at zoom 6 on 1920 x 1080) and
// obliquely projected. The camera's view during the drawing is caught as the camera is rendered. The
// game manager is there, as the boot makes it: its settings give the pixels per unit.
struct ProjectionWorld {
    explicit ProjectionWorld(bool linked = true) {
        Camera::SetScreenSize({1920, 1080});
        Harrowlane::Core::Managers::GameManager::Instance();
        GameObject& rig = GameObject::Create("Main Camera");
        camera = &rig.AddComponent<Camera>();
        pixel = &rig.AddComponent<PixelPerfectCamera>();
        projection = &rig.AddComponent<CustomProjection>();
        if (linked)
            projection->pixelPerfectCamera = pixel;
        subs += RenderPipeline::BeginCameraRendering().Subscribe([this](Camera& c) {
            if (&c == camera) {
                viewWhileDrawn = c.WorldToCameraMatrix();
                drawnScreen.push_back(c.WorldToScreenPoint({0, 0, 0}));
                drawnScreen.push_back(c.WorldToScreenPoint({0, 0, 1}));
            }
        });
    }
    void Step() { engine->StepFrames(1, TestSupport::kFrame); }

    EngineScope engine;
    Camera* camera = nullptr;
    PixelPerfectCamera* pixel = nullptr;
    CustomProjection* projection = nullptr;
    std::optional<glm::mat4> viewWhileDrawn;
    std::vector<glm::vec3> drawnScreen;
    Subscriptions subs;
};

TEST(CustomProjection, InstallsTheObliqueViewOfAKnownPoseWhileTheFrameIsDrawn) {
    ProjectionWorld t;
    Transform& rig = t.camera->GetTransform();
    rig.SetPosition({2, 3, -10});
    rig.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));  // x to y, y to -x
    t.Step();

    // World to local: (y - 3, -(x - 2), z + 10). Row 2 negated, then column 2 (the factors of z) is
    // scaled by a thousandth and 1 is taken off its row 1.
    const glm::mat4 expected = Rows({0, 1, 0, -3},         //
                                    {-1, 0, -1, 2},        //
                                    {0, 0, -0.001f, -10},  //
                                    {0, 0, 0, 1});
    ASSERT_TRUE(t.viewWhileDrawn);
    ExpectMatrixNear(*t.viewWhileDrawn, expected);
    ExpectMatrixNear(t.projection->ObliqueMatrix(rig), expected);

    // After the frame the camera has its ordinary view again.
    const glm::mat4 ordinary = glm::scale(glm::mat4(1.0f), {1, 1, -1}) * rig.WorldToLocalMatrix();
    ExpectMatrixNear(t.camera->WorldToCameraMatrix(), ordinary);
}

TEST(CustomProjection, WorldHeightLowersAPointOnTheScreen) {
    ProjectionWorld t;
    t.camera->GetTransform().SetPosition({0, 0, -10});
    t.Step();
    ASSERT_EQ(t.drawnScreen.size(), 2u);
    // 96 screen pixels per unit (16 pixels per unit at zoom 6): one unit of z is 96 pixels lower.
    EXPECT_NEAR(t.drawnScreen[0].x, t.drawnScreen[1].x, 1e-3f);
    EXPECT_NEAR(t.drawnScreen[0].y - t.drawnScreen[1].y, 96.0f, 1e-2f);
}

TEST(CustomProjection, WithoutItsPixelPerfectCameraTheViewStaysOrdinary) {
    ProjectionWorld t(/*linked=*/false);
    t.camera->GetTransform().SetPosition({0, 0, -10});
    t.Step();
    ASSERT_EQ(t.drawnScreen.size(), 2u);
    EXPECT_NEAR(t.drawnScreen[0].y, t.drawnScreen[1].y, 1e-3f) << "z is depth only";
}

TEST(CustomProjection, EveryCameraDrawnInTheFrameIsResetAfterIt) {
    ProjectionWorld t;
    GameObject& other = GameObject::Create("Minimap");
    Camera& minimap = other.AddComponent<Camera>();
    minimap.SetWorldToCameraMatrix(glm::mat4(3.0f));
    t.Step();
    EXPECT_NE(minimap.WorldToCameraMatrix(), glm::mat4(3.0f));
    EXPECT_EQ(t.camera->transparencySortMode, TransparencySortMode::Orthographic);
}

TEST(CustomProjection, DisabledItInstallsNothingAndResetsItsCamera) {
    ProjectionWorld t;
    t.camera->GetTransform().SetPosition({0, 0, -10});
    t.Step();
    t.camera->SetWorldToCameraMatrix(glm::mat4(3.0f));
    t.projection->SetEnabled(false);
    EXPECT_NE(t.camera->WorldToCameraMatrix(), glm::mat4(3.0f));
    t.drawnScreen.clear();
    t.Step();
    ASSERT_EQ(t.drawnScreen.size(), 2u);
    EXPECT_NEAR(t.drawnScreen[0].y, t.drawnScreen[1].y, 1e-3f);
}

TEST(CustomProjection, ScreenPointsMapBackToTheFlattenedPlane) {
    ProjectionWorld t;
    t.camera->GetTransform().SetPosition({2, 3, -10});
    t.Step();
    for (const glm::vec3 world : {glm::vec3(2, 3, 0), glm::vec3(4.5f, -1, 0), glm::vec3(-3, 6.25f, 0)}) {
        SCOPED_TRACE(testing::Message() << world.x << ", " << world.y);
        const glm::vec3 screen = t.camera->WorldToScreenPoint(world);
        const glm::vec3 back = t.projection->ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, world.x, 1e-4f);
        EXPECT_NEAR(back.y, world.y, 1e-4f);
    }
    // The screen's centre is straight ahead of the camera; 96 pixels to the right is one unit.
    const glm::vec3 centre = t.projection->ScreenToWorldPoint({960, 540, 0});
    EXPECT_NEAR(centre.x, 2, 1e-4f);
    EXPECT_NEAR(centre.y, 3, 1e-4f);
    EXPECT_NEAR(t.projection->ScreenToWorldPoint({960 + 96, 540, 0}).x, 3, 1e-4f);
}

TEST(CustomProjection, ACameraOfNoSizeMapsScreenPointsToItself) {
    ProjectionWorld t;
    t.camera->GetTransform().SetPosition({2, 3, -10});
    t.pixel->SetEnabled(false);  // or it would size the camera again
    t.camera->orthographicSize = 0.0f;
    t.Step();
    const glm::vec3 p = t.projection->ScreenToWorldPoint({100, 200, 0});
    EXPECT_EQ(p, glm::vec3(2, 3, -10));
}

}  // namespace
}  // namespace WorldTest
