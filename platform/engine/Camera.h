#pragma once
// A camera: nothing is drawn here, but the game reads and sets its view like on a real host, and the
// frame loop raises the per-camera render notifications for every enabled camera on an active object.
// The lower-case members keep the names the game's host gives them, so game code reads as written for it.
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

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

    // View space to clip space (OpenGL conventions: view space looks down -z, depth -1..1). Derived
    // from orthographic, orthographicSize (half the view's height), fieldOfView (vertical, degrees), the
    // clip planes and the viewport's aspect until set; a renderer projects with whatever this holds.
    glm::mat4 projectionMatrix() const;
    void SetProjectionMatrix(const glm::mat4& m);
    void ResetProjectionMatrix() { customProjection_ = false; }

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
