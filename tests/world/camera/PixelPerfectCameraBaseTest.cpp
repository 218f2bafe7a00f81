/*
 * These tests run the pixel-perfect sizing arithmetic on its own, with no engine and no camera. A
 * plain settings object is handed to the core, which works out zoom, render target size,
 * orthographic size and units per pixel from a screen size. The results are read from the core's
 * fields. The final blit rectangle and the virtual camera correction are asked for after that
 * calculation, since they build on its results. Edge cases cover screens without area, settings
 * below one and targets that are zero, negative or not a number.
 */
#include "world/camera/PixelPerfectCameraBase.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace WorldTest {
namespace {

using harrowlane::pixelperfectcamera::IPixelPerfectCamera;
using harrowlane::pixelperfectcamera::PixelPerfectCameraBase;
using Platform::Rect;

// Settings as plain values, read back exactly as written (no clamping), so the core's own guards show.
struct Settings : IPixelPerfectCamera {
    // The expected numbers in the tables rest on these defaults: 1920 x 1080 holds 320 x 180 six
    // times, and 6 x 16 gives 96 screen pixels per unit. Changing one shifts most expectations.
    std::int32_t ppu = 16, refX = 320, refY = 180;
    bool upscale = false, snap = false, cropX = false, cropY = false, stretch = false;

    std::int32_t assetsPPU() const override { return ppu; }
    void SetAssetsPPU(std::int32_t v) override { ppu = v; }
    std::int32_t refResolutionX() const override { return refX; }
    void SetRefResolutionX(std::int32_t v) override { refX = v; }
    std::int32_t refResolutionY() const override { return refY; }
    void SetRefResolutionY(std::int32_t v) override { refY = v; }
    bool upscaleRT() const override { return upscale; }
    void SetUpscaleRT(bool v) override { upscale = v; }
    bool pixelSnapping() const override { return snap; }
    void SetPixelSnapping(bool v) override { snap = v; }
    bool cropFrameX() const override { return cropX; }
    void SetCropFrameX(bool v) override { cropX = v; }
    bool cropFrameY() const override { return cropY; }
    void SetCropFrameY(bool v) override { cropY = v; }
    bool stretchFill() const override { return stretch; }
    void SetStretchFill(bool v) override { stretch = v; }
};

// The parameters don't follow the order of the fields: snap comes last here but second in the
// struct. All of them are bools, so the compiler won't notice two that are swapped.
Settings With(bool upscale, bool cropX, bool cropY, bool stretch = false, bool snap = false) {
    Settings s;
    s.upscale = upscale;
    s.cropX = cropX;
    s.cropY = cropY;
    s.stretch = stretch;
    s.snap = snap;
    return s;
}

// Zoom is the smaller whole number of times the reference fits across and down, and at least 1. On
// 2400 x 1200 that is 7 across but 6 down, so 6; on 200 x 100 neither fits and it is 1.
TEST(PixelPerfectCameraBase, SizesTheViewForEachScreenAndSetting) {
    struct Case {
        std::string name;
        Settings settings;
        int w, h;
        int zoom;
        bool offscreen;
        // Without upscaling, a cropped axis is reference times zoom (320 x 6 = 1920) and an
        // uncropped one is the full screen. With upscaling the target is in art pixels: a cropped
        // axis is the reference itself, an uncropped one the screen divided by zoom and rounded
        // down to even. So 1938 / 6 = 323 becomes 322, and 1086 / 6 = 181 becomes 180.
        int rtW, rtH;
        // Half the visible height in units. Cropping x alone on 2400 x 1200 leaves 1200 pixels, so
        // 1200 / 2 / 96 = 6.25; cropping y leaves 1080, so 5.625. Upscaling gives the same through
        // art pixels: 200 / 2 / 16 = 6.25.
        float orthoSize;
        // One screen pixel, 1 / 96 at zoom 6, unless snapping or an upscaled target makes the art
        // pixel the step, which is 1 / 16.
        float unitsPerPixel;
        // The target is centred: 322 x 6 = 1932 on a 1938 screen leaves 3 at each side. Stretching
        // instead fills the tighter axis and keeps the reference's shape: on 2400 x 1200 the
        // height fills, the width is 1200 x 16 / 9 = 2133.3, and the left edge of 133.3 is
        // expected as 133.
        Rect blit;  // only when offscreen
    };
    // Reference 320 x 180 at 16 pixels per unit throughout.
    const std::vector<Case> cases = {
        {"plain, 1920 x 1080",
         With(false, false, false),
         1920,
         1080,
         6,
         false,
         0,
         0,
         1080 * 0.5f / (16 * 6),
         1.0f / 96,
         {}},
        {"plain, snapping to art pixels",
         With(false, false, false, false, true),
         1920,
         1080,
         6,
         false,
         0,
         0,
         5.625f,
         1.0f / 16,
         {}},
        {"screen smaller than the reference",
         With(false, false, false),
         200,
         100,
         1,
         false,
         0,
         0,
         3.125f,
         1.0f / 16,
         {}},
        {"upscaled at zoom 1 needs no target",
         With(true, false, false),
         400,
         300,
         1,
         false,
         0,
         0,
         9.375f,
         1.0f / 16,
         {}},
        {"upscaled, whole multiple",
         With(true, false, false),
         1920,
         1080,
         6,
         true,
         320,
         180,
         5.625f,
         1.0f / 16,
         {0, 0, 1920, 1080}},
        {"upscaled, target sizes rounded down to even",
         With(true, false, false),
         1938,
         1086,
         6,
         true,
         322,
         180,
         5.625f,
         1.0f / 16,
         {3, 3, 1932, 1080}},
        {"both crops",
         With(false, true, true),
         2400,
         1080,
         6,
         true,
         1920,
         1080,
         5.625f,
         1.0f / 96,
         {240, 0, 1920, 1080}},
        {"crop x only",
         With(false, true, false),
         2400,
         1200,
         6,
         true,
         1920,
         1200,
         6.25f,
         1.0f / 96,
         {240, 0, 1920, 1200}},
        {"crop y only",
         With(false, false, true),
         2400,
         1200,
         6,
         true,
         2400,
         1080,
         5.625f,
         1.0f / 96,
         {0, 60, 2400, 1080}},
        {"crop x only, upscaled",
         With(true, true, false),
         2400,
         1200,
         6,
         true,
         320,
         200,
         6.25f,
         1.0f / 16,
         {240, 0, 1920, 1200}},
        {"crop y only, upscaled",
         With(true, false, true),
         2400,
         1200,
         6,
         true,
         400,
         180,
         5.625f,
         1.0f / 16,
         {0, 60, 2400, 1080}},
        {"both crops, upscaled",
         With(true, true, true),
         2400,
         1200,
         6,
         true,
         320,
         180,
         5.625f,
         1.0f / 16,
         {240, 60, 1920, 1080}},
        {"stretched on a wide screen",
         With(false, true, true, true),
         2400,
         1200,
         6,
         true,
         1920,
         1080,
         5.625f,
         1.0f / 96,
         {133, 0, 320.0f / 180.0f * 1200, 1200}},
        {"stretched on a tall screen",
         With(false, true, true, true),
         1920,
         1440,
         6,
         true,
         1920,
         1080,
         5.625f,
         1.0f / 96,
         {0, 180, 1920, 1920 / (320.0f / 180.0f)}},
        // 2000 / 1080 is 1.85, wider than 16:9, though 1 as a whole number: the view must fit the height.
        {"stretched, slightly wider than the reference",
         With(false, true, true, true),
         2000,
         1080,
         6,
         true,
         1920,
         1080,
         5.625f,
         1.0f / 96,
         {40, 0, 1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is const, so the core works on a copy. It is declared ahead of the core and
        // therefore outlives it.
        Settings s = c.settings;
        PixelPerfectCameraBase core(s);
        core.CalculateCameraProperties(c.w, c.h);
        EXPECT_EQ(core.zoom, c.zoom);
        EXPECT_EQ(core.useOffscreenRT, c.offscreen);
        EXPECT_EQ(core.offscreenRTWidth, c.rtW);
        EXPECT_EQ(core.offscreenRTHeight, c.rtH);
        // With an offscreen target the pixel rectangle spans that whole target from its origin;
        // without one it is the empty rectangle.
        EXPECT_EQ(core.pixelRect, (c.offscreen ? Rect{0, 0, float(c.rtW), float(c.rtH)} : Rect{}));
        EXPECT_FLOAT_EQ(core.orthoSize, c.orthoSize);
        EXPECT_FLOAT_EQ(core.unitsPerPixel, c.unitsPerPixel);
        if (c.offscreen) {
            const Rect blit = core.CalculateFinalBlitPixelRect(c.w, c.h);
            // The corner must be a whole pixel and is compared exactly, while a stretched width or
            // height may be fractional and gets a float comparison.
            EXPECT_EQ(blit.x, c.blit.x);
            EXPECT_EQ(blit.y, c.blit.y);
            EXPECT_FLOAT_EQ(blit.width, c.blit.width);
            EXPECT_FLOAT_EQ(blit.height, c.blit.height);
            // The view never spills past the screen.
            EXPECT_LE(blit.x + blit.width, float(c.w) + 0.5f);
            EXPECT_LE(blit.y + blit.height, float(c.h) + 0.5f);
        }
        // Stretching takes effect only together with both crops.
        EXPECT_EQ(core.useStretchFill, c.settings.stretch && c.settings.cropX && c.settings.cropY);
    }
}

// The first, valid call gives the values that must survive. Treating 0 x 0 as a real screen would
// drop the zoom from 6 to 1. The list also tries one empty side at a time and a negative width.
TEST(PixelPerfectCameraBase, AZeroSizedScreenKeepsTheLastSizes) {
    Settings s = With(true, false, false);
    PixelPerfectCameraBase core(s);
    core.CalculateCameraProperties(1920, 1080);
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 0}, {1920, 0}, {0, 1080}, {-4, 1080}}) {
        core.CalculateCameraProperties(w, h);
        EXPECT_EQ(core.zoom, 6);
        EXPECT_EQ(core.offscreenRTWidth, 320);
        EXPECT_FLOAT_EQ(core.orthoSize, 5.625f);
        EXPECT_TRUE(std::isfinite(core.unitsPerPixel));
    }
}

TEST(PixelPerfectCameraBase, SettingsBelowOneReadAsOne) {
    Settings s;
    s.ppu = 0;
    s.refX = 0;
    s.refY = -3;
    PixelPerfectCameraBase core(s);
    core.CalculateCameraProperties(8, 4);
    EXPECT_EQ(core.zoom, 4);  // min(4 / 1, 8 / 1)
    // With all three settings read as 1, half of 4 pixels at 4 pixels per unit is 0.5. A raw 0
    // pixels per unit would put a zero in the divisor.
    EXPECT_FLOAT_EQ(core.orthoSize, 4 * 0.5f / 4);
    EXPECT_FLOAT_EQ(core.unitsPerPixel, 0.25f);
}

// The new zoom is the old one times size over target, rounded to the nearest whole number and at
// least 1: 6 x 5.625 / 3 = 11.25 gives 11, and the size becomes 5.625 x 6 / 11, about 3.07. For a
// target of 100 the quotient is 0.34, so zoom 1 and size 33.75. When upscaled, the old zoom stays
// out of it: 5.625 / 2 = 2.8 gives 3, and 5.625 / 3 = 1.875.
TEST(PixelPerfectCameraBase, VirtualCameraCorrectionKeepsWholePixels) {
    struct Case {
        std::string name;
        bool upscale, snap;
        float target;
        int zoom;
        float corrected;
        float unitsPerPixel;
    };
    // On 1920 x 1080: orthographic size 5.625, zoom 6.
    const std::vector<Case> cases = {
        {"screen pixels", false, false, 3.0f, 11, 5.625f * 6 / 11, 1.0f / (11 * 16)},
        {"screen pixels, snapping keeps art pixels", false, true, 3.0f, 11, 5.625f * 6 / 11, 1.0f / 16},
        {"a target above the size zooms at least 1", false, false, 100.0f, 1, 5.625f * 6, 1.0f / 16},
        {"upscaled", true, false, 2.0f, 3, 1.875f, 1.0f / 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s = With(c.upscale, false, false, false, c.snap);
        PixelPerfectCameraBase core(s);
        core.CalculateCameraProperties(1920, 1080);
        // The corrected sizes in the table are all derived from this starting size, so a different
        // one ends the test here.
        ASSERT_FLOAT_EQ(core.orthoSize, 5.625f);
        EXPECT_FLOAT_EQ(core.CorrectVirtualCameraOrthoSize(c.target), c.corrected);
        EXPECT_EQ(core.virtualCameraZoom, c.zoom);
        // The correction also replaces the units per pixel set by the first calculation: without
        // snapping, 1 / 96 becomes 1 / 176.
        EXPECT_FLOAT_EQ(core.unitsPerPixel, c.unitsPerPixel);
    }
}

// Dividing by a zero target gives infinity, and NaN makes ordinary comparisons false, so a simple
// lower bound may let it through. Converting either to an integer is undefined in C++. The test
// asks for finite results and a zoom of at least 1, not for a particular size.
TEST(PixelPerfectCameraBase, AZeroOrNanTargetGivesAFiniteSize) {
    for (const float target : {0.0f, std::nanf(""), -1.0f}) {
        Settings s;
        PixelPerfectCameraBase core(s);
        core.CalculateCameraProperties(1920, 1080);
        const float corrected = core.CorrectVirtualCameraOrthoSize(target);
        EXPECT_TRUE(std::isfinite(corrected));
        EXPECT_GE(core.virtualCameraZoom, 1);
        EXPECT_TRUE(std::isfinite(core.unitsPerPixel));
    }
}

}  // namespace
}  // namespace WorldTest
