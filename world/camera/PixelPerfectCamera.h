#pragma once
// Sizes the orthographic camera on its object so that art drawn at assetsPPU pixels per world unit
// lands on whole screen pixels: before each rendering of that camera it works the zoom, viewport and
// orthographic size out from the screen (PixelPerfectCameraBase) and sets the engine's sprite snap
// spacing to one art or screen pixel; after the rendering the spacing goes back to 0.
//
// Lifecycle: on waking it takes its camera, remembers the camera's orthographic size and takes the
// pixels per unit from the settings manager (20 on wide screens past 2000 pixels, else 16). While
// enabled it listens to the per-camera render notifications; disabled, it gives the camera back its
// full viewport, its original size and its ordinary view.
//
// The settings store at least 1 for the pixels per unit and the reference resolution. A zero-sized
// screen skips the sizing for that rendering.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "world/camera/IPixelPerfectCamera.h"
#include "world/camera/PixelPerfectCameraBase.h"

namespace harrowlane::pixelperfectcamera {

enum class FilterMode { Point, Bilinear };

class PixelPerfectCamera : public Platform::Component, public IPixelPerfectCamera {
public:
    std::string TypeName() const override { return "PixelPerfectCamera"; }

    std::int32_t assetsPPU() const override { return m_AssetsPPU; }
    void SetAssetsPPU(std::int32_t value) override { m_AssetsPPU = AtLeastOne(value); }
    std::int32_t refResolutionX() const override { return m_RefResolutionX; }
    void SetRefResolutionX(std::int32_t value) override { m_RefResolutionX = AtLeastOne(value); }
    std::int32_t refResolutionY() const override { return m_RefResolutionY; }
    void SetRefResolutionY(std::int32_t value) override { m_RefResolutionY = AtLeastOne(value); }
    bool upscaleRT() const override { return m_UpscaleRT; }
    void SetUpscaleRT(bool value) override { m_UpscaleRT = value; }
    bool pixelSnapping() const override { return m_PixelSnapping; }
    void SetPixelSnapping(bool value) override { m_PixelSnapping = value; }
    bool cropFrameX() const override { return m_CropFrameX; }
    void SetCropFrameX(bool value) override { m_CropFrameX = value; }
    bool cropFrameY() const override { return m_CropFrameY; }
    void SetCropFrameY(bool value) override { m_CropFrameY = value; }
    bool stretchFill() const override { return m_StretchFill; }
    void SetStretchFill(bool value) override { m_StretchFill = value; }

    // Each component c becomes unitsPerPixel * round(c / unitsPerPixel), half to even; unchanged while
    // unitsPerPixel is 0 (before the first rendering).
    glm::vec3 RoundToPixel(const glm::vec3& position) const;
    // For a virtual camera that drives the orthographic size: switches the size-setting off and returns
    // the nearest pixel-perfect size. Without a core (not awake yet) the target comes back unchanged.
    float CorrectVirtualCameraOrthoSize(float targetOrthoSize);

    std::int32_t pixelRatio() const;
    bool isRunning() const { return Enabled(); }
    FilterMode finalBlitFilterMode() const;
    glm::ivec2 offscreenRTSize() const;

    // The core's results (nullptr before it wakes).
    const PixelPerfectCameraBase* Internal() const { return m_Internal.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::int32_t AtLeastOne(std::int32_t v) { return v < 1 ? 1 : v; }
    void BeforeCamera(Platform::Camera& camera);
    void AfterCamera(Platform::Camera& camera);

    std::int32_t m_AssetsPPU = 100;
    std::int32_t m_RefResolutionX = 320;
    std::int32_t m_RefResolutionY = 180;
    bool m_UpscaleRT = false;
    bool m_PixelSnapping = false;
    bool m_CropFrameX = false;
    bool m_CropFrameY = false;
    bool m_StretchFill = false;
    Platform::Ref<Platform::Camera> m_Camera;
    std::unique_ptr<PixelPerfectCameraBase> m_Internal;
    bool m_VirtualCameraCompatibilityMode = false;
    Platform::Subscriptions subscriptions_;
};

}  // namespace harrowlane::pixelperfectcamera
