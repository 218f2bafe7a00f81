/*
 * Derives the zoom, offscreen target, orthographic size and world units per pixel from a screen
 * size and the component's settings. CalculateCameraProperties has to run first, because the other
 * two methods work from the fields it leaves behind. Its own steps are ordered too: the zoom fixes
 * the target size, and the target size feeds the rectangle and the orthographic size. Settings are
 * read afresh on each call, so after a change a new sizing is needed before the results agree with
 * them.
 */
#include "world/camera/PixelPerfectCameraBase.h"

#include <algorithm>

#include "platform/engine/Mathf.h"

namespace harrowlane::pixelperfectcamera {

namespace {

// Clears the lowest bit, so 341 becomes 340 and even values stay.
std::int32_t Even(std::int32_t v) {
    return v & ~1;
}

struct Settings {
    std::int32_t ppu, refX, refY;
    bool upscaleRT, pixelSnapping, cropX, cropY, stretchFill;
};

Settings Read(const IPixelPerfectCamera& c) {
    // The lower bound of 1 keeps the divisions by these three values away from zero.
    return {std::max(1, c.assetsPPU()),
            std::max(1, c.refResolutionX()),
            std::max(1, c.refResolutionY()),
            c.upscaleRT(),
            c.pixelSnapping(),
            c.cropFrameX(),
            c.cropFrameY(),
            c.stretchFill()};
}

}  // namespace

void PixelPerfectCameraBase::CalculateCameraProperties(std::int32_t screenWidth, std::int32_t screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0)
        return;
    const Settings s = Read(*m_Component);
    cropFrameXAndY = s.cropX && s.cropY;
    cropFrameXOrY = s.cropX || s.cropY;
    useStretchFill = cropFrameXAndY && s.stretchFill;

    // The largest whole zoom at which the reference resolution fits both ways: 1920 x 1080 over
    // 320 x 180 gives 6. A screen smaller than the reference divides to 0 and is raised to 1.
    zoom = std::max(1, std::min(screenHeight / s.refY, screenWidth / s.refX));

    useOffscreenRT = false;
    offscreenRTWidth = 0;
    offscreenRTHeight = 0;
    if (cropFrameXOrY) {
        useOffscreenRT = true;
        if (!s.upscaleRT) {
            // Without upscaling the target is measured in screen pixels, so a cropped side is
            // multiplied by the zoom and an uncropped side takes the whole screen.
            offscreenRTWidth = s.cropX ? s.refX * zoom : screenWidth;
            offscreenRTHeight = s.cropY ? s.refY * zoom : screenHeight;
        } else {
            // With upscaling the target is measured in art pixels and is enlarged later: an
            // uncropped width of 1366 at zoom 4 gives 341, then 340.
            offscreenRTWidth = s.cropX ? s.refX : Even(screenWidth / zoom);
            offscreenRTHeight = s.cropY ? s.refY : Even(screenHeight / zoom);
        }
    } else if (s.upscaleRT && zoom > 1) {
        useOffscreenRT = true;
        offscreenRTWidth = Even(screenWidth / zoom);
        offscreenRTHeight = Even(screenHeight / zoom);
    }
    pixelRect = useOffscreenRT ? Platform::Rect{0, 0, static_cast<float>(offscreenRTWidth),
                                                static_cast<float>(offscreenRTHeight)}
                               : Platform::Rect{};
    const bool noRect = pixelRect == Platform::Rect{};

    if (s.cropY) {
        // A cropped height shows exactly refY art pixels: 180 at 16 per unit are 11.25 units, and
        // the orthographic size is half of that, 5.625.
        orthoSize = s.refY * 0.5f / s.ppu;
    } else if (s.cropX) {
        // An offscreen target of zero height cannot happen here: crops give at least the reference size.
        const float aspect = noRect ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight)
                                    : pixelRect.width / pixelRect.height;
        // Only the width is fixed here, so the visible height follows from the aspect: 320 art
        // pixels at 1.6 give 200 rows, or a size of 6.25 at 16 per unit.
        orthoSize = (s.refX / aspect) * 0.5f / s.ppu;
    } else if (s.upscaleRT && zoom > 1) {
        orthoSize = offscreenRTHeight * 0.5f / s.ppu;
    } else {
        const float height = noRect ? static_cast<float>(screenHeight) : pixelRect.height;
        // Here the height is in screen pixels, so it is divided by the zoom as well: 1080 at 16
        // per unit and zoom 6 gives 5.625.
        orthoSize = height * 0.5f / (static_cast<float>(s.ppu) * static_cast<float>(zoom));
    }

    // Products in float: a huge PPU times the zoom must not overflow.
    unitsPerPixel = s.upscaleRT || s.pixelSnapping
                        ? 1.0f / static_cast<float>(s.ppu)
                        : 1.0f / (static_cast<float>(s.ppu) * static_cast<float>(zoom));
}

Platform::Rect PixelPerfectCameraBase::CalculateFinalBlitPixelRect(std::int32_t screenWidth,
                                                                   std::int32_t screenHeight) const {
    const Settings s = Read(*m_Component);
    if (useStretchFill) {
        const float a = static_cast<float>(s.refX) / static_cast<float>(s.refY);
        // Compared as aspect ratios: a whole-number ratio would size the view past the screen's edges.
        const float screenAspect =
            screenHeight > 0 ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight) : 0.0f;
        // A screen wider than the reference is filled in height and centred sideways: 2000 x 1000
        // at 16:9 gives a width of about 1777.8 and an x of 111.
        if (screenAspect > a) {
            const float width = a * static_cast<float>(screenHeight);
            const auto x = (screenWidth - static_cast<std::int32_t>(width)) / 2;
            return {static_cast<float>(x), 0, width, static_cast<float>(screenHeight)};
        }
        const float height = static_cast<float>(screenWidth) / a;
        const auto y = (screenHeight - static_cast<std::int32_t>(height)) / 2;
        return {0, static_cast<float>(y), static_cast<float>(screenWidth), height};
    }
    std::int32_t width = offscreenRTWidth, height = offscreenRTHeight;
    // An upscaled target is still in art pixels and needs the zoom to reach its size on the
    // screen; the other kind already includes it.
    if (s.upscaleRT) {
        width *= zoom;
        height *= zoom;
    }
    return {static_cast<float>((screenWidth - width) / 2), static_cast<float>((screenHeight - height) / 2),
            static_cast<float>(width), static_cast<float>(height)};
}

float PixelPerfectCameraBase::CorrectVirtualCameraOrthoSize(float targetOrthoSize) {
    const Settings s = Read(*m_Component);
    float corrected;
    // The zoom is rounded to a whole number and the size derived back from it. Without upscaling,
    // a size of 5.625 at zoom 6 and a target of 7 give 33.75 / 7, rounded to 5, and so 6.75. With
    // upscaling the core's zoom is applied separately and stays out of the division.
    if (s.upscaleRT) {
        virtualCameraZoom = std::max(1, Platform::Mathf::RoundToInt(orthoSize / targetOrthoSize));
        corrected = orthoSize / static_cast<float>(virtualCameraZoom);
    } else {
        virtualCameraZoom = std::max(1, Platform::Mathf::RoundToInt(orthoSize * zoom / targetOrthoSize));
        corrected = orthoSize * zoom / static_cast<float>(virtualCameraZoom);
    }
    // An art pixel now covers virtualCameraZoom screen pixels, so a screen pixel's world size
    // changes with it; with upscaling or snapping the unit remains one art pixel.
    if (!s.upscaleRT && !s.pixelSnapping)
        unitsPerPixel = 1.0f / (static_cast<float>(virtualCameraZoom) * static_cast<float>(s.ppu));
    return corrected;
}

}  // namespace harrowlane::pixelperfectcamera
