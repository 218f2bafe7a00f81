#pragma once
// The settings a pixel-perfect camera core reads: the art's pixels per world unit, the reference
// resolution in art pixels, and the upscaling, snapping, cropping and stretching switches.
#include <cstdint>

namespace harrowlane::pixelperfectcamera {

class IPixelPerfectCamera {
public:
    virtual ~IPixelPerfectCamera() = default;

    virtual std::int32_t assetsPPU() const = 0;
    virtual void SetAssetsPPU(std::int32_t value) = 0;
    virtual std::int32_t refResolutionX() const = 0;
    virtual void SetRefResolutionX(std::int32_t value) = 0;
    virtual std::int32_t refResolutionY() const = 0;
    virtual void SetRefResolutionY(std::int32_t value) = 0;
    virtual bool upscaleRT() const = 0;
    virtual void SetUpscaleRT(bool value) = 0;
    virtual bool pixelSnapping() const = 0;
    virtual void SetPixelSnapping(bool value) = 0;
    virtual bool cropFrameX() const = 0;
    virtual void SetCropFrameX(bool value) = 0;
    virtual bool cropFrameY() const = 0;
    virtual void SetCropFrameY(bool value) = 0;
    virtual bool stretchFill() const = 0;
    virtual void SetStretchFill(bool value) = 0;
};

}  // namespace harrowlane::pixelperfectcamera
