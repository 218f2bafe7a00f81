#pragma once
// A canvas: the root of a tree of widgets drawn together, covering the screen (overlay) or its camera's
// viewport (camera). Its own RectTransform is that area in canvas units; the CanvasScaler on the same
// object says how many screen pixels one canvas unit takes.
//
// Order between canvases, for drawing and taps alike (UiRegistry.h): overlay canvases above camera
// canvases; camera canvases by their camera's depth, as the cameras draw, and a camera canvas whose
// camera does not draw (it then covers the screen) above those whose camera does; then the higher
// sortingOrder; then the canvas made later. A canvas below another canvas has its own place in that
// order (its sortingOrder is its own, not its parent's). Within a canvas, later siblings lie above
// earlier ones and children above their parent.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
public:
    std::string TypeName() const override { return "Canvas"; }

    RenderMode renderMode() const { return renderMode_; }
    int sortingOrder() const { return sortingOrder_; }
    Camera* worldCamera() const { return worldCamera_.Get(); }
    void SetRenderMode(RenderMode mode);
    void SetSortingOrder(int order);
    // Camera mode without a camera covers the whole screen, like an overlay. A change of the camera's
    // viewport afterwards is not noticed by itself: call MarkLayoutChanged().
    void SetWorldCamera(Camera* camera);
    float planeDistance = 100.0f;  // for a renderer; taps do not depend on it

    // Screen pixels per canvas unit: the scaler's, or 1 without one.
    float scaleFactor() const;
    // The area the canvas covers, in screen pixels.
    Rect PixelRect() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    Ref<Camera> worldCamera_;
};

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

// How canvas units become screen pixels. ScaleWithScreenSize compares the canvas's pixel area with the
// reference resolution: MatchWidthOrHeight blends the width and height ratios logarithmically
// (0: width only, 1: height only), Expand takes the smaller ratio, Shrink the larger.
class CanvasScaler : public Component {
public:
    std::string TypeName() const override { return "CanvasScaler"; }

    ScaleMode uiScaleMode() const { return uiScaleMode_; }
    float scaleFactor() const { return scaleFactor_; }
    glm::vec2 referenceResolution() const { return referenceResolution_; }
    ScreenMatchMode screenMatchMode() const { return screenMatchMode_; }
    float matchWidthOrHeight() const { return match_; }
    void SetUiScaleMode(ScaleMode mode);
    void SetScaleFactor(float factor);  // ConstantPixelSize
    void SetReferenceResolution(glm::vec2 resolution);
    void SetScreenMatchMode(ScreenMatchMode mode);
    void SetMatchWidthOrHeight(float match);  // clamped to 0..1

    // Screen pixels per canvas unit for a canvas covering pixelSize.
    float ScaleFor(glm::vec2 pixelSize) const;

private:
    ScaleMode uiScaleMode_ = ScaleMode::ConstantPixelSize;
    float scaleFactor_ = 1.0f;
    glm::vec2 referenceResolution_{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float match_ = 0.0f;
};

}  // namespace Platform::UI
