#pragma once
// Draws the world obliquely: before each frame it installs on its camera a view in which world z reads
// as height (a point drops one unit on the screen per unit of z, and z adds only a thousandth to the
// depth), and after the frame every camera gets its ordinary view back, so the oblique view exists only
// while the frame is drawn. It needs its linked pixel-perfect camera; without it (or before its first
// frame, when it takes its camera) nothing is installed and the camera keeps its ordinary view. A
// failure while building the view is logged and that frame keeps the ordinary view.
//
// On its first frame the camera is also set to sort transparent objects orthographically. While
// enabled it listens to the render pipeline's frame notifications; disabled, it resets its camera.
//
// ScreenToWorldPoint maps a screen pixel to the world x and y on the plane the view flattens (z
// ignored), through ScreenToWorldMatrix; a camera whose view cannot be undone (no size) maps every
// point to its own position.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "world/camera/PixelPerfectCamera.h"

class CustomProjection : public Platform::Component {
public:
    std::string TypeName() const override { return "CustomProjection"; }

    Platform::Ref<harrowlane::pixelperfectcamera::PixelPerfectCamera> pixelPerfectCamera;
    glm::vec4 up{0, 1, 0, 0};

    // The oblique world-to-camera matrix of a camera at that pose (unrounded).
    glm::mat4 ObliqueMatrix(const Platform::Transform& cameraTransform) const;

    glm::vec3 ScreenToWorldPoint(const glm::vec3& point) const;
    // inverse(projection x view with world z left out) x the pixel rectangle's orthographic matrix.
    static glm::mat4 ScreenToWorldMatrix(const Platform::Camera& camera);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BeforeFrame();
    static void AfterFrame();

    Platform::Ref<Platform::Camera> _cam;
    Platform::Subscriptions subscriptions_;
};
