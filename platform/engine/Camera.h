#pragma once
// A camera: nothing is drawn here, but the game reads and sets its view like on a real host, and the
// frame loop raises the per-camera render notifications for every enabled camera on an active object.
// The lower-case members keep the names the game's host gives them, so game code reads as written for it.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ray.h"

namespace Platform {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class TransparencySortMode { Default, Perspective, Orthographic, CustomAxis };

class Camera : public Component {
public:
    std::string TypeName() const override { return "Camera"; }

    bool orthographic = true;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int depth = 0;
    Rect rect{0, 0, 1, 1};  // viewport, normalised
    TransparencySortMode transparencySortMode = TransparencySortMode::Default;
    glm::vec3 transparencySortAxis{0, 0, 1};

    // Derived from the transform (camera looks down its +z; view space looks down -z) until set.
    glm::mat4 WorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const glm::mat4& m);
    void ResetWorldToCameraMatrix() { customView_ = false; }

    // Derived from the fields above until set: a perspective of fieldOfView (the vertical angle, degrees)
    // or an orthographic view orthographicSize high above and below the centre, both over Aspect(), into
    // clip space with depth -1..1 from nearClipPlane to farClipPlane.
    glm::mat4 ProjectionMatrix() const;
    void SetProjectionMatrix(const glm::mat4& m);
    void ResetProjectionMatrix() { customProjection_ = false; }
    // Width over height of the viewport in pixels (1 while it has no area).
    float Aspect() const;

    // Screen points are pixels from the bottom left of the screen, with z the depth in world units in
    // front of the camera. All three go through the matrices above, so a set projection is honoured; a
    // matrix that cannot be inverted gives the camera's position (and a ray along its forward).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // From the near plane through the screen point (its z is ignored).
    Ray ScreenPointToRay(const glm::vec3& screen) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const { return ScreenPointToRay(glm::vec3(screen, 0.0f)); }

    // The viewport in pixels of the screen.
    Rect PixelRect() const;
    void SetPixelRect(const Rect& pixels);

    // The first enabled camera tagged "MainCamera", or nullptr.
    static Camera* main();
    // Enabled cameras on active objects, by depth then creation order.
    static std::vector<Camera*> allCameras();

    // Screen size in pixels (the window, or a fixed size when headless).
    static glm::ivec2 ScreenSize();
    static void SetScreenSize(glm::ivec2 size);

private:
    bool customView_ = false;
    glm::mat4 view_{1.0f};
    bool customProjection_ = false;
    glm::mat4 projection_{1.0f};
};

}  // namespace Platform
