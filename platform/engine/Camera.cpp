/*
 * Builds a camera's view and projection matrices and maps its viewport between screen fractions
 * and pixels. Each matrix is worked out afresh on every call unless a custom one was set, which
 * then wins until it is reset. Screen size lives in the current engine's application state, so
 * every camera shares it and viewport and aspect follow a resize.
 */
#include "platform/engine/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/ApplicationState.h"
#include "platform/engine/Engine.h"

namespace Platform {

glm::mat4 Camera::WorldToCameraMatrix() const {
    if (customView_)
        return view_;
    // View space looks down -z while the camera looks down its +z: flip z after the inverse pose.
    const Transform& t = GetTransform();
    // Only position and rotation enter the pose, so the object's scale never distorts the view.
    // For an unrotated camera at the origin, a point at z = 5 ends up at view z = -5.
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    return flip * glm::inverse(pose);
}

void Camera::SetWorldToCameraMatrix(const glm::mat4& m) {
    view_ = m;
    customView_ = true;
}

glm::mat4 Camera::projectionMatrix() const {
    if (customProjection_)
        return projection_;
    const Rect pixels = PixelRect();
    const float aspect = pixels.width > 0 && pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
    if (orthographic) {
        // The size is half the height: size 5 on a full 1920x1080 viewport gives h = 5 and w of
        // about 8.89.
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

void Camera::SetProjectionMatrix(const glm::mat4& m) {
    projection_ = m;
    customProjection_ = true;
}

Rect Camera::PixelRect() const {
    const glm::ivec2 s = ScreenSize();
    return {rect.x * s.x, rect.y * s.y, rect.width * s.x, rect.height * s.y};
}

void Camera::SetPixelRect(const Rect& pixels) {
    const glm::ivec2 s = ScreenSize();
    if (s.x <= 0 || s.y <= 0)
        return;
    // Stored as fractions: 960 pixels of a 1920 wide screen become 0.5.
    rect = {pixels.x / s.x, pixels.y / s.y, pixels.width / s.x, pixels.height / s.y};
}

Camera* Camera::main() {
    // With several tagged cameras, the one with the lowest depth wins.
    for (Camera* c : allCameras())
        if (c->GetGameObject().CompareTag("MainCamera"))
            return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled())
            out.push_back(c);
    // The sort must be stable so that cameras of equal depth keep the order in which they were
    // found.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

glm::ivec2 Camera::ScreenSize() {
    return Engine::Current().App().screenSize;
}
void Camera::SetScreenSize(glm::ivec2 size) {
    if (size.x > 0 && size.y > 0)
        Engine::Current().App().screenSize = size;
}

}  // namespace Platform
