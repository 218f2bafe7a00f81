// The camera's projection and the conversions between world, screen and rays. Kept apart from the
// camera's list and viewport so the maths reads on its own.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Camera.h"

namespace Platform {
namespace {

// False as soon as one component is NaN or infinite; the conversions below use it to choose a
// fallback over a broken result.
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// inverse(m), or nullopt-like false when m has no inverse worth trusting.
bool TryInverse(const glm::mat4& m, glm::mat4& out) {
    const float det = glm::determinant(m);
    // A NaN determinant is caught by the first test. On false, out is left untouched, so callers
    // must not read it.
    if (!std::isfinite(det) || std::fabs(det) < 1e-12f)
        return false;
    out = glm::inverse(m);
    return true;
}

glm::vec3 Unproject(const glm::mat4& inverseViewProjection, const glm::vec3& ndc) {
    const glm::vec4 p = inverseViewProjection * glm::vec4(ndc, 1.0f);
    // Written as a negated comparison so that a NaN w also skips the division.
    if (!(std::fabs(p.w) > 1e-12f))
        return glm::vec3(p);
    return glm::vec3(p) / p.w;
}

}  // namespace

glm::mat4 Camera::ProjectionMatrix() const {
    if (customProjection_)
        return projection_;
    const float aspect = Aspect();
    // Equal or reversed planes would make the depth range zero or negative, so far is moved just
    // past near: 5 and 5 become 5 and 5.001.
    const float nearPlane = nearClipPlane,
                farPlane = farClipPlane > nearClipPlane ? farClipPlane : nearClipPlane + 1e-3f;
    if (orthographic)
        return glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize,
                          orthographicSize, nearPlane, farPlane);
    // An angle outside the usable range, or NaN, falls back to 60 degrees. A perspective near
    // plane must also be positive, while the orthographic branch accepts zero or less.
    const float fov = fieldOfView > 1e-3f && fieldOfView < 179.0f ? fieldOfView : 60.0f;
    return glm::perspective(glm::radians(fov), aspect, nearPlane > 0.0f ? nearPlane : 1e-3f, farPlane);
}

void Camera::SetProjectionMatrix(const glm::mat4& m) {
    projection_ = m;
    customProjection_ = true;
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    // An empty viewport counts as square, which avoids a division by zero.
    return r.width > 0.0f && r.height > 0.0f ? r.width / r.height : 1.0f;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::mat4 view = WorldToCameraMatrix();
    const glm::vec4 eye = view * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix() * eye;
    // A point on the camera's plane projects to infinity: keep it finite.
    if (std::fabs(clip.w) < 1e-12f)
        clip.w = clip.w < 0.0f ? -1e-12f : 1e-12f;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const Rect r = PixelRect();
    // Maps -1..1 onto the viewport: ndc.x = 0 on a full 1920 wide screen gives 960. The z returned
    // is the distance along the view direction in world units, not the clip depth, so it is
    // negative behind the camera and can be fed back to ScreenToWorldPoint.
    const glm::vec3 out{r.x + (ndc.x + 1.0f) * 0.5f * r.width, r.y + (ndc.y + 1.0f) * 0.5f * r.height,
                        -eye.z};
    return Finite(out) ? out : glm::vec3(0.0f);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::mat4 view = WorldToCameraMatrix();
    glm::mat4 inverse;
    if (!TryInverse(ProjectionMatrix() * view, inverse))
        return GetTransform().Position();
    const Rect r = PixelRect();
    // The reverse of the mapping in WorldToScreenPoint: pixel 480 of 1920 gives -0.5. A viewport
    // without width uses its centre, 0.
    const float nx = r.width > 0.0f ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
    const float ny = r.height > 0.0f ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
    // The line through the pixel, from the near to the far plane; the point is where its depth is z.
    const glm::vec3 nearPoint = Unproject(inverse, {nx, ny, -1.0f});
    const glm::vec3 farPoint = Unproject(inverse, {nx, ny, 1.0f});
    // View space looks down -z, so the sign is turned to get positive depths in front of the
    // camera.
    const float nearDepth = -(view * glm::vec4(nearPoint, 1.0f)).z;
    const float farDepth = -(view * glm::vec4(farPoint, 1.0f)).z;
    if (!Finite(nearPoint) || !Finite(farPoint) || !(std::fabs(farDepth - nearDepth) > 1e-12f))
        return Finite(nearPoint) ? nearPoint : GetTransform().Position();
    // Depth changes evenly along the line, so this holds for perspective and orthographic views
    // alike. With planes at 0.3 and 1000, z = 10 gives t of about 0.0097. It is not clamped: a z
    // outside the planes extends the line.
    const float t = (screen.z - nearDepth) / (farDepth - nearDepth);
    const glm::vec3 out = nearPoint + (farPoint - nearPoint) * t;
    return Finite(out) ? out : GetTransform().Position();
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    // Used when the matrices cannot be inverted or the computed ray is unusable: straight ahead
    // from the camera.
    const Ray fallback(GetTransform().Position(), GetTransform().Forward());
    glm::mat4 inverse;
    if (!TryInverse(ProjectionMatrix() * WorldToCameraMatrix(), inverse))
        return fallback;
    const Rect r = PixelRect();
    const float nx = r.width > 0.0f ? (screen.x - r.x) / r.width * 2.0f - 1.0f : 0.0f;
    const float ny = r.height > 0.0f ? (screen.y - r.y) / r.height * 2.0f - 1.0f : 0.0f;
    const glm::vec3 nearPoint = Unproject(inverse, {nx, ny, -1.0f});
    const glm::vec3 farPoint = Unproject(inverse, {nx, ny, 1.0f});
    // The ray starts on the near plane, not at the camera's position, and screen.z plays no part.
    const Ray ray(nearPoint, farPoint - nearPoint);
    if (!Finite(nearPoint) || ray.direction == glm::vec3(0.0f) || !Finite(ray.direction))
        return fallback;
    return ray;
}

}  // namespace Platform
