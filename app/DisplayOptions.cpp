/*
 * Chooses between a window, an off-screen picture and no renderer, opens the choice and winds it
 * up after the frame loop. Choose only decides; Open acts on the decision and attaches the
 * renderer to the engine; Finish writes the picture and then detaches. A null renderer from Open
 * can mean headless or failure, and the failed flag tells the two apart.
 */
#include "app/DisplayOptions.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>
#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "shell/ui/ScreenBuild.h"

namespace Harrowlane::App {

namespace {

// The size the screens are laid out for: their canvas scalers' reference resolution.
glm::ivec2 ReferenceSize() {
    return glm::ivec2(Harrowlane::Core::UI::ScreenBuild::kReferenceResolution);
}

// What the desktop shows in the window's title bar and task switcher.
constexpr const char* kWindowTitle = "Harrowlane";

// A variable that is set but empty counts as absent, so "DISPLAY=" does not ask for a window.
bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Why the screenshot could not be written where it is asked for, told before the frames run rather than
// after them; empty when the folder is there for it.
std::string ScreenshotProblem(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    std::error_code ec;
    // With ec given, these queries report an error as false instead of throwing, so a target that
    // cannot be examined goes on to the folder checks.
    if (fs::is_directory(target, ec))
        return "it names a folder";
    // A bare "menu.png" has an empty parent path, which would not count as existing, so the
    // current folder stands in for it.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::exists(folder, ec))
        return "the folder " + folder.string() + " does not exist";
    if (!fs::is_directory(folder, ec))
        return folder.string() + " is not a folder";
    // Creating a file needs both write and search permission on the folder.
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "the folder " + folder.string() + " is not writable";
    return {};
}

}  // namespace

void DisplayOptions::AddTo(CLI::App& cli, CLI::Option* frames) {
    CLI::Option* window =
        cli.add_flag("--window", Window, "Open a window (the default where there is a display)");
    CLI::Option* headless =
        cli.add_flag("--headless", Headless, "Open no window, even where there is a display");
    CLI::Option* shot = cli.add_option("--screenshot", Screenshot,
                                       "Draw off-screen and write the last frame (see --frames) to this PNG");
    // Headless and screenshot do not exclude each other; given both, Choose takes the screenshot.
    headless->excludes(window);
    shot->excludes(window);
    // The picture is of the last frame, so the run needs a set end. A null frames drops this
    // requirement.
    if (frames)
        shot->needs(frames);
}

// The order of the tests is the precedence: a screenshot beats everything, then --headless beats a
// named display. With neither, --window is enough even when displayNamed is false.
DisplayOptions::Mode DisplayOptions::Choose(bool displayNamed) const {
    if (!Screenshot.empty())
        return Mode::Offscreen;
    if (Headless)
        return Mode::Headless;
    return Window || displayNamed ? Mode::Window : Mode::Headless;
}

bool DisplayOptions::DisplayNamed() {
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY");
}

std::unique_ptr<Platform::Render::Renderer> DisplayOptions::Open(Platform::Engine& engine, bool displayNamed,
                                                                 bool& failed) const {
    using Platform::Render::Renderer;
    // Cleared first, so the caller's old value cannot pass for a result; the off-screen errors
    // below set it.
    failed = false;
    std::string why;
    std::unique_ptr<Renderer> renderer;
    switch (Choose(displayNamed)) {
        case Mode::Headless:
            return nullptr;
        case Mode::Offscreen:
            if (const std::string problem = ScreenshotProblem(Screenshot); !problem.empty()) {
                Platform::Log::Error("cannot write the screenshot {}: {}", Screenshot, problem);
                failed = true;
                return nullptr;
            }
            renderer = Renderer::OpenOffscreen(Platform::Render::OffscreenSettings(ReferenceSize()), why);
            if (!renderer) {
                Platform::Log::Error("cannot draw the screenshot {}: {}", Screenshot, why);
                failed = true;
                return nullptr;
            }
            break;
        case Mode::Window: {
            Platform::Render::WindowSettings settings(ReferenceSize());
            settings.title = kWindowTitle;
            renderer = Renderer::OpenWindow(settings, why);
            if (!renderer) {
                // Here failed stays false, which lets the caller carry on without a window.
                Platform::Log::Warning("no window ({}): running headless", why);
                return nullptr;
            }
            Platform::Log::Info("window open at {} x {}", renderer->OutputSize().x, renderer->OutputSize().y);
            break;
        }
    }
    // Only a renderer that did open gets here; the headless and failing cases have already
    // returned.
    renderer->Attach(engine);
    return renderer;
}

bool DisplayOptions::Finish(Platform::Render::Renderer* renderer) const {
    // No renderer means nothing to write or detach, which counts as success.
    if (!renderer)
        return true;
    bool ok = true;
    if (!Screenshot.empty()) {
        std::string error;
        if (renderer->Screenshot(Screenshot, error))
            Platform::Log::Info("screenshot written to {}", Screenshot);
        else {
            // A failed write only lowers the result, so that Detach below still runs.
            Platform::Log::Error("the screenshot was not written: {}", error);
            ok = false;
        }
    }
    renderer->Detach();
    return ok;
}

}  // namespace Harrowlane::App
