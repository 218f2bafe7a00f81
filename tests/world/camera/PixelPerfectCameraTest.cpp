/*
 * These tests run the pixel-perfect component on an engine camera, through whole frames. The
 * fixture sets the screen size, makes the game manager and a camera, and lets the test add the
 * component when it is ready. Stepping a frame then sizes the camera, and a sprite snapping
 * distance applies while that camera is drawn. Other tests cover disabling, rounding positions to
 * pixels and a virtual camera that takes over the size.
 */
#include "world/camera/PixelPerfectCamera.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RenderPipeline.h"
#include "platform/engine/SpriteRenderer.h"
#include "shell/managers/GameManager.h"
#include "tests/support/Frames.h"

namespace WorldTest {
namespace {

using harrowlane::pixelperfectcamera::FilterMode;
using harrowlane::pixelperfectcamera::PixelPerfectCamera;
using namespace Platform;

// A fresh engine on a screen of the given size with one orthographic camera of size 5, and the game
// manager (its settings give the pixels per unit), as the boot makes it.
struct CameraWorld {
    // The screen size and game manager come first because the component's pixels per unit depend
    // on them. The starting size of 5 differs from the sizes the component computes here, 5.625 or
    // 4.5, so a test can tell whose size is in force.
    explicit CameraWorld(glm::ivec2 screen = {1920, 1080}) {
        Camera::SetScreenSize(screen);
        Harrowlane::Core::Managers::GameManager::Instance();
        GameObject& rig = GameObject::Create("Main Camera");
        camera = &rig.AddComponent<Camera>();
        camera->orthographicSize = 5.0f;
    }
    // Kept out of the constructor so that a test can change the camera before the component
    // exists.
    PixelPerfectCamera& AddPixelPerfect() {
        pixel = &camera->GetGameObject().AddComponent<PixelPerfectCamera>();
        return *pixel;
    }
    void Step(int frames = 1) { engine->StepFrames(frames, TestSupport::kFrame); }

    EngineScope engine;
    Camera* camera = nullptr;
    PixelPerfectCamera* pixel = nullptr;
};

TEST(PixelPerfectCamera, TakesItsPixelsPerUnitFromTheScreen) {
    struct Case {
        glm::ivec2 screen;
        int ppu;
    };
    // The width alone doesn't decide: 2400 gives 20 at a height of 1080 but 16 at 1600.
    for (const Case& c : std::vector<Case>{{{2400, 1080}, 20}, {{1920, 1080}, 16}, {{2400, 1600}, 16}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << " x " << c.screen.y);
        CameraWorld t(c.screen);
        // Read before any frame is stepped, so the value must be there as soon as the component is
        // added.
        EXPECT_EQ(t.AddPixelPerfect().assetsPPU(), c.ppu);
    }
}

TEST(PixelPerfectCamera, SettersStoreAtLeastOne) {
    CameraWorld t;
    PixelPerfectCamera& p = t.AddPixelPerfect();
    p.SetRefResolutionX(0);
    p.SetRefResolutionY(-20);
    p.SetAssetsPPU(0);
    EXPECT_EQ(p.refResolutionX(), 1);
    EXPECT_EQ(p.refResolutionY(), 1);
    EXPECT_EQ(p.assetsPPU(), 1);
    p.SetRefResolutionX(640);
    EXPECT_EQ(p.refResolutionX(), 640);
}

TEST(PixelPerfectCamera, SizesItsCameraWhileItIsDrawnAndSnapsSpritesMeanwhile) {
    CameraWorld t({2400, 1080});
    PixelPerfectCamera& p = t.AddPixelPerfect();  // 20 pixels per unit on this screen
    p.SetCropFrameX(true);
    p.SetCropFrameY(true);
    GameObject& other = GameObject::Create("Other Camera");
    Camera& otherCam = other.AddComponent<Camera>();
    // The higher depth draws this camera after the main one, so it would see a snapping distance
    // that was left behind.
    otherCam.depth = 1;
    otherCam.orthographicSize = 7.0f;

    // Optionals tell a camera that was not drawn from one drawn with a spacing of 0; a plain 0
    // would let the second check pass unnoticed.
    std::optional<float> snapWhileMain, snapWhileOther;
    Subscriptions subs;
    subs += RenderPipeline::BeginCameraRendering().Subscribe([&](Camera& c) {
        (&c == t.camera ? snapWhileMain : snapWhileOther) = SpriteRenderer::pixelSnapSpacing();
    });
    t.Step();

    // Both crops: a 1920 x 1080 view (zoom 6 of 320 x 180) in the middle of the screen.
    EXPECT_FLOAT_EQ(t.camera->orthographicSize, 180 * 0.5f / 20);
    // The 480 spare pixels of the 2400 are split evenly, 240 at each side; the height fits
    // exactly.
    const Rect view = t.camera->PixelRect();
    EXPECT_FLOAT_EQ(view.x, 240);
    EXPECT_FLOAT_EQ(view.y, 0);
    EXPECT_FLOAT_EQ(view.width, 1920);
    EXPECT_FLOAT_EQ(view.height, 1080);
    EXPECT_EQ(p.offscreenRTSize(), glm::ivec2(1920, 1080));
    EXPECT_EQ(p.pixelRatio(), 6);
    EXPECT_EQ(p.finalBlitFilterMode(), FilterMode::Point);
    ASSERT_TRUE(snapWhileMain && snapWhileOther);
    // One screen pixel: 20 pixels per unit at zoom 6 make 120, so 1 / 120 of a unit.
    EXPECT_FLOAT_EQ(*snapWhileMain, 1.0f / (20 * 6));
    EXPECT_EQ(*snapWhileOther, 0.0f) << "the spacing is put back after its own camera";
    EXPECT_EQ(SpriteRenderer::pixelSnapSpacing(), 0.0f);
    EXPECT_EQ(otherCam.orthographicSize, 7.0f) << "other cameras are not sized";
}

TEST(PixelPerfectCamera, WithoutCropsTheViewportIsTheWholeScreen) {
    CameraWorld t;
    // A partial viewport set beforehand shows that the component writes the full screen itself and
    // doesn't just leave the default.
    t.camera->rect = {0.25f, 0.25f, 0.5f, 0.5f};
    t.AddPixelPerfect();
    t.Step();
    EXPECT_EQ(t.camera->rect, (Rect{0, 0, 1, 1}));
    EXPECT_FLOAT_EQ(t.camera->orthographicSize, 1080 * 0.5f / (16 * 6));
}

TEST(PixelPerfectCamera, DisablingGivesTheCameraBackItsOwnView) {
    CameraWorld t({2400, 1080});
    PixelPerfectCamera& p = t.AddPixelPerfect();
    p.SetCropFrameY(true);
    t.Step();
    // Sizing gives 1080 / 2 / 120 = 4.5 here. Were it 5 already, the check after disabling would
    // prove nothing.
    ASSERT_NE(t.camera->orthographicSize, 5.0f);
    // A planted view matrix, so that the reset on disabling can be seen.
    t.camera->SetWorldToCameraMatrix(glm::mat4(2.0f));

    p.SetEnabled(false);
    // These checks come before the next step: disabling restores the camera at once, not in a
    // later frame.
    EXPECT_EQ(t.camera->orthographicSize, 5.0f);
    EXPECT_EQ(t.camera->rect, (Rect{0, 0, 1, 1}));
    EXPECT_NE(t.camera->WorldToCameraMatrix(), glm::mat4(2.0f));
    EXPECT_EQ(p.offscreenRTSize(), glm::ivec2(0, 0));
    EXPECT_EQ(p.finalBlitFilterMode(), FilterMode::Bilinear);
    t.Step();
    EXPECT_EQ(t.camera->orthographicSize, 5.0f) << "no longer sized while disabled";
}

TEST(PixelPerfectCamera, RoundToPixelSnapsHalvesToEven) {
    CameraWorld t;
    PixelPerfectCamera& p = t.AddPixelPerfect();
    p.SetPixelSnapping(true);  // one art pixel: 1 / 16 = 0.0625 units
    EXPECT_EQ(p.RoundToPixel({1.03125f, 0.3f, 7.0f}), glm::vec3(1.03125f, 0.3f, 7.0f))
        << "unchanged until the camera was first sized";
    t.Step();
    struct Case {
        float in, out;
    };
    // Sixteenths and their halves are exact in binary floating point, so the .5 cases are true
    // ties and not near misses.
    const std::vector<Case> cases = {
        {1.03125f, 1.0f},                      // 16.5 pixels: down to 16
        {1.09375f, 1.125f},                    // 17.5 pixels: up to 18
        {-1.03125f, -1.0f},                    // -16.5: to -16
        {0.04f, 0.0625f},                      // 0.64 of a pixel
        {0.0f, 0.0f},       {-0.0312f, 0.0f},  // just under half a pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // The same value on all three axes shows that z is rounded too.
        const glm::vec3 r = p.RoundToPixel({c.in, c.in, c.in});
        EXPECT_FLOAT_EQ(r.x, c.out);
        EXPECT_FLOAT_EQ(r.y, c.out);
        EXPECT_FLOAT_EQ(r.z, c.out);
    }
}

TEST(PixelPerfectCamera, AVirtualCameraDrivingTheSizeTakesOverUntilReenabled) {
    CameraWorld t;
    PixelPerfectCamera& p = t.AddPixelPerfect();
    t.Step();
    // The zoom becomes 6 x 5.625 / 3 = 11.25, rounded to 11, which makes the size about 3.07.
    // Asking for the correction is also what marks the size as driven from outside; the next frame
    // would otherwise set it back to 5.625.
    const float corrected = p.CorrectVirtualCameraOrthoSize(3.0f);
    EXPECT_FLOAT_EQ(corrected, 5.625f * 6 / 11);
    EXPECT_EQ(p.pixelRatio(), 11);
    t.camera->orthographicSize = corrected;
    t.Step();
    EXPECT_FLOAT_EQ(t.camera->orthographicSize, corrected) << "the virtual camera's size stays";

    // Switching the component off and on ends the takeover, so the next frame sizes from the
    // screen again.
    p.SetEnabled(false);
    p.SetEnabled(true);
    t.Step();
    EXPECT_FLOAT_EQ(t.camera->orthographicSize, 5.625f);
    EXPECT_EQ(p.pixelRatio(), 6);
}

}  // namespace
}  // namespace WorldTest
