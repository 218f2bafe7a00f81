/*
 * Applies the sizing core's results to the camera found beside this component. Awake builds the
 * core, which reads its settings back through this object, and OnEnable subscribes to the begin
 * and end of camera rendering. BeforeCamera then recomputes the sizes for that one camera, and
 * AfterCamera clears the sprite snapping again. Once CorrectVirtualCameraOrthoSize has been
 * called, BeforeCamera leaves the orthographic size to the virtual camera until the component is
 * next enabled.
 */
#include "world/camera/PixelPerfectCamera.h"

#include <algorithm>
#include <cstdint>

#include "platform/engine/Mathf.h"
#include "platform/engine/RenderPipeline.h"
#include "platform/engine/SpriteRenderer.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/SettingsManager.h"

namespace harrowlane::pixelperfectcamera {

using Platform::Camera;

void PixelPerfectCamera::Awake() {
    m_Camera = GetComponent<Camera>();
    m_Internal = std::make_unique<PixelPerfectCameraBase>(*this);
    // OnDisable puts this size back, so it has to be read before BeforeCamera first overwrites it.
    if (Camera* camera = m_Camera.Get())
        m_Internal->originalOrthoSize = camera->orthographicSize;
    if (auto* game = Harrowlane::Core::Managers::GameManager::Find(); game && game->SettingsManager)
        SetAssetsPPU(game->SettingsManager->PPU());
}

void PixelPerfectCamera::OnEnable() {
    m_VirtualCameraCompatibilityMode = false;
    subscriptions_ += Platform::RenderPipeline::BeginCameraRendering().Subscribe(
        [this](Camera& camera) { BeforeCamera(camera); });
    subscriptions_ += Platform::RenderPipeline::EndCameraRendering().Subscribe(
        [this](Camera& camera) { AfterCamera(camera); });
}

void PixelPerfectCamera::OnDisable() {
    subscriptions_.Clear();
    Camera* camera = m_Camera.Get();
    if (!camera)
        return;
    camera->rect = {0, 0, 1, 1};
    if (m_Internal)
        camera->orthographicSize = m_Internal->originalOrthoSize;
    camera->ResetWorldToCameraMatrix();
}

void PixelPerfectCamera::BeforeCamera(Camera& camera) {
    // The notification is not tied to one camera, so others are turned away here.
    if (&camera != m_Camera.Get() || !m_Internal)
        return;
    // Cameras here always draw to the screen.
    const glm::ivec2 size = Camera::ScreenSize();
    if (size.x <= 0 || size.y <= 0)
        return;
    m_Internal->CalculateCameraProperties(size.x, size.y);
    if (m_Internal->useOffscreenRT)
        camera.SetPixelRect(m_Internal->CalculateFinalBlitPixelRect(size.x, size.y));
    else
        camera.rect = {0, 0, 1, 1};
    if (!m_VirtualCameraCompatibilityMode)
        camera.orthographicSize = m_Internal->orthoSize;
    // The spacing is one static setting for sprite renderers, not a property of this camera, which
    // is why AfterCamera has to clear it.
    Platform::SpriteRenderer::SetPixelSnapSpacing(m_Internal->unitsPerPixel);
}

void PixelPerfectCamera::AfterCamera(Camera& camera) {
    if (&camera == m_Camera.Get())
        Platform::SpriteRenderer::SetPixelSnapSpacing(0.0f);
}

glm::vec3 PixelPerfectCamera::RoundToPixel(const glm::vec3& position) const {
    const float unit = m_Internal ? m_Internal->unitsPerPixel : 0.0f;
    if (unit == 0.0f)
        return position;
    // With a unit of 1/16, 0.30 is 4.8 units, rounds to 5 and comes back as 0.3125.
    auto round = [unit](float c) { return unit * Platform::Mathf::Round(c / unit); };
    return {round(position.x), round(position.y), round(position.z)};
}

float PixelPerfectCamera::CorrectVirtualCameraOrthoSize(float targetOrthoSize) {
    m_VirtualCameraCompatibilityMode = true;
    return m_Internal ? m_Internal->CorrectVirtualCameraOrthoSize(targetOrthoSize) : targetOrthoSize;
}

std::int32_t PixelPerfectCamera::pixelRatio() const {
    if (!m_Internal)
        return 1;
    // With upscaling both zooms act on the image, so 3 and 2 give 6; the product is taken in 64
    // bits and capped to stay within the return type.
    if (m_VirtualCameraCompatibilityMode)
        return m_UpscaleRT ? static_cast<std::int32_t>(std::min<std::int64_t>(
                                 std::int64_t{m_Internal->zoom} * m_Internal->virtualCameraZoom, INT32_MAX))
                           : m_Internal->virtualCameraZoom;
    return m_Internal->zoom;
}

FilterMode PixelPerfectCamera::finalBlitFilterMode() const {
    if (!Enabled())
        return FilterMode::Bilinear;
    // Stretching may scale by a fraction, which point sampling would show as pixels of uneven
    // size.
    return m_Internal && m_Internal->useStretchFill ? FilterMode::Bilinear : FilterMode::Point;
}

glm::ivec2 PixelPerfectCamera::offscreenRTSize() const {
    if (!Enabled() || !m_Internal)
        return {0, 0};
    return {m_Internal->offscreenRTWidth, m_Internal->offscreenRTHeight};
}

}  // namespace harrowlane::pixelperfectcamera
