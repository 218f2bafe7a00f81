/*
 * Gives the camera an oblique view while a frame renders and turns screen points back into world
 * points. The view is installed as a frame begins and reset as it ends, so the override lasts only
 * for the rendering between the two events.
 */
#include "world/camera/CustomProjection.h"

#include <cmath>
#include <exception>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/RenderPipeline.h"

using Platform::Camera;

void CustomProjection::Start() {
    _cam = GetComponent<Camera>();
    if (Camera* cam = _cam.Get())
        cam->transparencySortMode = Platform::TransparencySortMode::Orthographic;
}

void CustomProjection::OnEnable() {
    subscriptions_ += Platform::RenderPipeline::BeginFrameRendering().Subscribe([this] { BeforeFrame(); });
    subscriptions_ += Platform::RenderPipeline::EndFrameRendering().Subscribe([] { AfterFrame(); });
}

// Once the subscriptions are gone AfterFrame no longer runs, so an override still installed must
// be reset here.
void CustomProjection::OnDisable() {
    subscriptions_.Clear();
    if (Camera* cam = _cam.Get())
        cam->ResetWorldToCameraMatrix();
}

glm::mat4 CustomProjection::ObliqueMatrix(const Platform::Transform& cameraTransform) const {
    glm::mat4 m = cameraTransform.WorldToLocalMatrix();
    // Row 2 negated: view space looks down -z while the camera looks down its +z.
    for (int column = 0; column < 4; ++column)
        m[column][2] = -m[column][2];
    // World z: a thousandth into depth, and one unit down the screen per unit.
    m[2] = m[2] * 0.001f - up;
    return m;
}

void CustomProjection::BeforeFrame() {
    Camera* cam = _cam.Get();
    if (!cam || !pixelPerfectCamera)
        return;
    // A failure costs this frame its oblique view and does not escape into the render pipeline.
    try {
        cam->SetWorldToCameraMatrix(ObliqueMatrix(cam->GetTransform()));
    } catch (const std::exception& e) {
        Platform::Log::Warning("oblique view not installed this frame: {}", e.what());
    }
}

// Resets every listed camera, not just this component's own.
void CustomProjection::AfterFrame() {
    for (Camera* cam : Camera::allCameras())
        cam->ResetWorldToCameraMatrix();
}

// Runs the camera's transform backwards: pixels to clip space, then clip space to world.
glm::mat4 CustomProjection::ScreenToWorldMatrix(const Camera& camera) {
    glm::mat4 view = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    // World z no longer shifts the screen position, so x and y come out as for a point at z = 0.
    view[2] = glm::vec4(0, 0, 1, 0);
    const Platform::Rect r = camera.PixelRect();
    const float det = glm::determinant(view);
    // The negated comparisons also catch a NaN size, which a plain <= 0 would let through.
    if (!std::isfinite(det) || det == 0.0f || !(r.width > 0.0f) || !(r.height > 0.0f)) {
        // A view that cannot be undone (a camera of no size): every point maps to the camera.
        glm::mat4 toCamera(0.0f);
        toCamera[3] = glm::vec4(camera.GetTransform().Position(), 1.0f);
        return toCamera;
    }
    // Maps the pixel rectangle to -1..1: in one 800 wide starting at 0, x = 400 becomes 0.
    const glm::mat4 pixels = glm::ortho(r.x, r.x + r.width, r.y, r.y + r.height, -1.0f, 1.0f);
    return glm::inverse(view) * pixels;
}

// The point's z is ignored, and without a camera the answer is the origin.
glm::vec3 CustomProjection::ScreenToWorldPoint(const glm::vec3& point) const {
    const Camera* cam = _cam.Get();
    if (!cam)
        return glm::vec3(0.0f);
    const glm::vec4 world = ScreenToWorldMatrix(*cam) * glm::vec4(point.x, point.y, 0.0f, 1.0f);
    return glm::vec3(world);
}
