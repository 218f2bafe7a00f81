/*
 * Keeps enabled canvases in the shared registry and works out the pixel area and unit scale of
 * each one. Setters store a value and then mark what depends on it: layout, order between
 * canvases, or both. The scale is computed on request from the canvas's current area and the
 * scaler beside it, and is not cached here.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRegistry.h"

namespace Platform::UI {

void Canvas::Awake() {
    RectTransform::Of(GetGameObject());
}

void Canvas::OnEnable() {
    UiRegistry::Current().Add(*this);
    MarkLayoutChanged();
}

void Canvas::OnDisable() {
    UiRegistry::Current().Remove(*this);
}

// The mode affects both the area covered and the rank between canvases, so both are marked; the
// sorting order affects only rank and the camera only area.
void Canvas::SetRenderMode(RenderMode mode) {
    renderMode_ = mode;
    MarkLayoutChanged();
    UiRegistry::Current().MarkOrderChanged();
}

void Canvas::SetSortingOrder(int order) {
    sortingOrder_ = order;
    UiRegistry::Current().MarkOrderChanged();
}

void Canvas::SetWorldCamera(Camera* camera) {
    worldCamera_ = camera;
    MarkLayoutChanged();
}

// Uses the whole screen in overlay mode, and also in camera mode when the camera is unset or gone.
Rect Canvas::PixelRect() const {
    if (renderMode_ == RenderMode::ScreenSpaceCamera)
        if (const Camera* camera = worldCamera_.Get())
            return camera->PixelRect();
    const glm::ivec2 s = Camera::ScreenSize();
    return {0, 0, static_cast<float>(s.x), static_cast<float>(s.y)};
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    if (!scaler)
        return 1.0f;
    const Rect area = PixelRect();
    return scaler->ScaleFor({area.width, area.height});
}

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    uiScaleMode_ = mode;
    MarkLayoutChanged();
}
void CanvasScaler::SetScaleFactor(float factor) {
    scaleFactor_ = factor;
    MarkLayoutChanged();
}
void CanvasScaler::SetReferenceResolution(glm::vec2 resolution) {
    referenceResolution_ = resolution;
    MarkLayoutChanged();
}
void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    screenMatchMode_ = mode;
    MarkLayoutChanged();
}
void CanvasScaler::SetMatchWidthOrHeight(float match) {
    // NaN is caught first because std::clamp would pass it through: both of its comparisons are
    // false.
    match_ = std::isnan(match) ? 0.0f : std::clamp(match, 0.0f, 1.0f);
    MarkLayoutChanged();
}

float CanvasScaler::ScaleFor(glm::vec2 pixelSize) const {
    // Every rectangle divides by the result, so anything that cannot give a positive scale gives 1.
    auto positive = [](float f) { return std::isfinite(f) && f > 0.0f ? f : 1.0f; };
    if (uiScaleMode_ == ScaleMode::ConstantPixelSize)
        return positive(scaleFactor_);
    const glm::vec2 ref = referenceResolution_;
    // Keeps the divisions and logarithms below to positive sizes; an empty area or reference gives
    // 1.
    if (pixelSize.x <= 0 || pixelSize.y <= 0 || ref.x <= 0 || ref.y <= 0)
        return 1.0f;
    // For 1920x1080 pixels and a reference of 800x600, w is 2.4 and h is 1.8: Expand gives 1.8,
    // Shrink 2.4, and a match of 0.5 gives their geometric mean, about 2.08.
    const float w = pixelSize.x / ref.x, h = pixelSize.y / ref.y;
    switch (screenMatchMode_) {
        case ScreenMatchMode::Expand:
            return positive(std::min(w, h));
        case ScreenMatchMode::Shrink:
            return positive(std::max(w, h));
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending the logarithms keeps a screen twice as wide and half as high at scale 1 when match is
    // 0.5, where a linear blend would grow it.
    const float log = std::lerp(std::log2(w), std::log2(h), match_);
    return positive(std::exp2(log));
}

}  // namespace Platform::UI
