#pragma once
// The sizing arithmetic of a pixel-perfect camera, apart from any camera: from the screen (or render
// target) size and the settings it works out a whole-number zoom, whether the view goes through an
// offscreen target and how big that is, the orthographic size, and how many world units one screen
// pixel covers. The owner copies the results onto its camera before each rendering.
//
// Integer arithmetic on purpose: sizes divide with truncation, and "even" halves keep the lowest bit
// clear, so an upscaled target always divides the screen into whole pixels. Only aspect ratios are
// float divisions.
//
// A zero-sized (or negative) screen leaves every result as it was. Settings below 1 read as 1.
#include <cstdint>

#include "platform/engine/Camera.h"
#include "world/camera/IPixelPerfectCamera.h"

namespace harrowlane::pixelperfectcamera {

class PixelPerfectCamera;

class PixelPerfectCameraBase {
public:
    explicit PixelPerfectCameraBase(IPixelPerfectCamera& component) : m_Component(&component) {}

    // Where the settings are read (the owner, which outlives its core).
    IPixelPerfectCamera* m_Component;

    float originalOrthoSize = 0.0f;
    bool cropFrameXAndY = false;
    bool cropFrameXOrY = false;
    bool useStretchFill = false;
    std::int32_t zoom = 1;
    bool useOffscreenRT = false;
    std::int32_t offscreenRTWidth = 0;
    std::int32_t offscreenRTHeight = 0;
    Platform::Rect pixelRect{};
    float orthoSize = 1.0f;
    float unitsPerPixel = 0.0f;
    std::int32_t virtualCameraZoom = 1;

    void CalculateCameraProperties(std::int32_t screenWidth, std::int32_t screenHeight);
    // Where the offscreen target lands on the screen: centred, stretched to fill with both crops and
    // stretchFill, else at its (upscaled) size.
    Platform::Rect CalculateFinalBlitPixelRect(std::int32_t screenWidth, std::int32_t screenHeight) const;
    // The orthographic size nearest to targetOrthoSize that still maps art pixels onto whole screen
    // pixels, for a virtual camera that drives the size.
    float CorrectVirtualCameraOrthoSize(float targetOrthoSize);
};

}  // namespace harrowlane::pixelperfectcamera
