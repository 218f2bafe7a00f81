#pragma once
// The window (or an off-screen picture) the game is drawn into, and the input a person gives it.
//
//   std::string error;
//   auto renderer = Render::Renderer::OpenWindow(Render::WindowSettings({1920, 1080}), error);
//   if (!renderer)
//       Log::Warning("no window ({}): running headless", error);
//   else
//       renderer->Attach(engine);  // draws every frame, feeds input, quits on close
//   engine.Run(&stop);
//   if (renderer)
//       renderer->Detach();
//
// Off-screen: OpenOffscreen(OffscreenSettings({1920, 1080}), error) draws with SDL's software renderer
// into a surface in memory, with or without a display; ReadPixels and Screenshot give what the last
// frame drew. The off-screen renderer takes SDL's queued events as the window does, so tests push
// events to it.
//
// Once attached, a frame goes: step 1 takes the window's events into the input feed (InputPump.h) and
// the window's size into the screen size; step 7, after the layout and the render notifications of
// the frame, draws the frame: the background, then every enabled camera in depth order (its world,
// WorldPainter.h, then the canvases drawn on that camera), then the overlay canvases in sort order
// (CanvasPainter.h), then shows it. Frame pacing stays the engine's; vsync is off unless asked for.
//
// A frame draws again only what changed since the last one (Repaint.h): a frame in which nothing drawn
// changed keeps the picture and shows it again, and one in which a widget moved draws only the box
// around where it was and where it is. The picture is kept in the off-screen surface, or for a window
// in a texture of the window's size that every frame copies to the window, so ReadPixels and
// Screenshot always give the current picture. LastFrame says what the last frame drew; Invalidate has
// the next frame draw all of it.
//
// The platform's text input (input methods, a touch keyboard) is on only while an input field of the
// UI is focused; it is switched at step 1, so typing reaches a field from the frame after its focus.
//
// A missing font is an error at opening, naming the package to install. One renderer per engine; the
// renderer outlives its attachment (Detach, or destroy it, before the engine goes).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Event.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Color.h"

namespace Platform {
class Engine;
}

namespace Platform::Render {

// What a frame drew.
struct FrameDrawn {
    enum class Kind {
        Kept,   // nothing: the picture was as it should be
        Part,   // the pieces inside area, over the background, cut to it
        Whole,  // everything
    };
    Kind kind = Kind::Whole;
    Rect area;               // screen pixels from the bottom left (empty when kept)
    std::size_t pieces = 0;  // camera views and graphics drawn
};

struct WindowSettings {
    WindowSettings() = default;
    explicit WindowSettings(glm::ivec2 windowSize) : size(windowSize) {}
    std::string title;  // the application's name for the window ("": none)
    // The window's size where the screen has room for it; on a smaller screen the window keeps this
    // shape and takes nine tenths of the room there is (FittedTo).
    glm::ivec2 size{1280, 720};
    bool resizable = true;
    bool vsync = false;
    std::string fontPath;  // "": the system's DejaVu Sans

    // The size to open at on a screen whose usable area (without panels and docks) is usable.
    glm::ivec2 FittedTo(glm::ivec2 usable) const;
};

struct OffscreenSettings {
    OffscreenSettings() = default;
    explicit OffscreenSettings(glm::ivec2 pictureSize) : size(pictureSize) {}
    glm::ivec2 size{1920, 1080};
    std::string fontPath;
};

class Renderer {
public:
    // nullptr with the reason in error when no window can open (no display, no video driver) or no
    // font is found.
    static std::unique_ptr<Renderer> OpenWindow(const WindowSettings& settings, std::string& error);
    static std::unique_ptr<Renderer> OpenOffscreen(const OffscreenSettings& settings, std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws and feeds input for this engine from its next frame on (and sets its screen size).
    void Attach(Engine& engine);
    void Detach();
    bool HasWindow() const;

    // The colour under everything.
    UI::Color background{0.0f, 0.0f, 0.0f, 1.0f};

    // Draws a frame now (an attached renderer does this at step 7 by itself).
    void DrawFrame();
    // The next frame draws the whole picture again.
    void Invalidate();
    const FrameDrawn& LastFrame() const;
    glm::ivec2 OutputSize() const;
    // What the last frame drew, straight RGBA with rows top down.
    Sprite ReadPixels() const;
    // The last frame as a PNG file; false with the reason in error.
    bool Screenshot(const std::string& path, std::string& error) const;

    // Textures held for sprites and for words of text (for tests and benchmarks).
    std::size_t SpriteTextureCount() const;
    std::size_t WordTextureCount() const;

private:
    struct Impl;
    explicit Renderer(std::unique_ptr<Impl> impl);
    void FeedInput(Engine& engine);
    std::unique_ptr<Impl> impl_;
    Subscriptions attached_;
    Engine* engine_ = nullptr;
};

}  // namespace Platform::Render
