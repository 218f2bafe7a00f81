#pragma once
// How the client shows itself: in a window a person uses, not at all (headless), or as one picture of
// a chosen frame drawn off-screen.
//
//   harrowlane --window                          # a window, even where no display is advertised
//   harrowlane --headless                        # no window, even on a desktop
//   harrowlane --screenshot menu.png --frames 300   # frame 300 as a PNG, with or without a display
//
// Without an option the client opens a window when DISPLAY or WAYLAND_DISPLAY names a display and runs
// headless otherwise. The window opens at the reference resolution the screens are laid out for and
// can be resized. A window that cannot open is no failure: the client runs headless and says why in
// one line. The picture is drawn with SDL's software renderer, so it is the same on every machine, and
// written as a new file renamed over the path (Png.h), never through what stood there.
#include <memory>
#include <string>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace Platform {
class Engine;
namespace Render {
class Renderer;
}
}  // namespace Platform

namespace Harrowlane::App {

struct DisplayOptions {
    bool Window = false;
    bool Headless = false;
    std::string Screenshot;  // "": none

    enum class Mode { Headless, Window, Offscreen };

    // Adds --window, --headless and --screenshot (which needs frames, the --frames option).
    void AddTo(CLI::App& cli, CLI::Option* frames);
    // What to open, given whether the environment names a display.
    Mode Choose(bool displayNamed) const;
    // DISPLAY or WAYLAND_DISPLAY is set and not empty.
    static bool DisplayNamed();

    // Opens the renderer of the chosen mode and attaches it to engine; nullptr when headless. A window
    // that does not open logs one warning and gives nullptr; an off-screen picture that cannot be made,
    // or a screenshot path whose folder is missing (or that names a folder), is an error (logged) before
    // any frame runs, reported through failed.
    std::unique_ptr<Platform::Render::Renderer> Open(Platform::Engine& engine, bool displayNamed,
                                                     bool& failed) const;
    // After the frame loop: writes the screenshot if one was asked for and detaches the renderer; false
    // (with an error line) when the picture could not be written.
    bool Finish(Platform::Render::Renderer* renderer) const;
};

}  // namespace Harrowlane::App
