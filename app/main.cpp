// harrowlane: runs the frame loop on the real clock at the frame-rate cap until the game quits, the
// user presses Ctrl-C, or --frames frames have run. Options point it at another backend (see
// ClientOptions.h), show it in a window or as a screenshot (DisplayOptions.h), heard with its window
// (SoundOptions.h) and, without a person at it, press a route of buttons (--press NAME[,NAME...], see
// HeadlessPress.h). A signal ends it as Termination.h says.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "app/ClientOptions.h"
#include "app/DisplayOptions.h"
#include "app/FrameCount.h"
#include "app/HeadlessPress.h"
#include "app/SoundOptions.h"
#include "app/Termination.h"
#include "battle/scene/BattleScene.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/net/NetSettings.h"
#include "platform/render/Renderer.h"
#include "screens/ScreenScenes.h"
#include "shell/ShellScenes.h"
#include "world/room/RoomScene.h"

namespace {

// An empty variable counts as unset. With HOME=/home/u and no XDG_DATA_HOME the result is
// /home/u/.local/share/harrowlane; with neither, "data" is relative to the working directory.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "harrowlane").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (std::filesystem::path(home) / ".local" / "share" / "harrowlane").string();
    return "data";
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"harrowlane game client"};
    std::string dataDir = DefaultDataDir();
    std::string logLevel = "info";
    long long frames = -1;
    std::string press;
    Harrowlane::App::ClientOptions backend;
    Harrowlane::App::DisplayOptions display;
    Harrowlane::App::SoundOptions sound;
    cli.add_option("--data-dir", dataDir, "Folder for settings, preferences and the device identifier");
    cli.add_option("--log-level", logLevel, "Lowest level written: info, warning or error")
        ->check(CLI::IsMember({"info", "warning", "error"}));
    CLI::Option* framesOption = Harrowlane::App::AddFramesOption(cli, frames);
    CLI::Option* pressOption =
        cli.add_option("--press", press,
                       "Tap the buttons of these object names, comma-separated, each once it can be tapped "
                       "(PlayButton or ServerButton,CloseButton,PlayButton)")
            ->check([](const std::string& text) {
                std::string error;
                return Harrowlane::App::HeadlessPress::ParseRoute(text, error) ? std::string() : error;
            });
    backend.AddTo(cli);
    display.AddTo(cli, framesOption);
    sound.AddTo(cli);
    CLI11_PARSE(cli, argc, argv);

    Platform::Log::SetLevel(logLevel == "error"     ? Platform::LogLevel::Error
                            : logLevel == "warning" ? Platform::LogLevel::Warning
                                                    : Platform::LogLevel::Info);

    // After a signal the end waits at most for the game socket's goodbye (the close deadline); the
    // margin is for saving and freeing.
    const auto closeDeadline = Platform::Net::NetSettings{}.WebSocketCloseTimeout;
    Harrowlane::App::Termination::Install(closeDeadline + std::chrono::milliseconds(1000));

    Platform::EngineScope engine;
    Platform::Application::SetPersistentDataPath(dataDir);
    Platform::Application::SetVersion(HL_VERSION);
    Platform::Application::SetTargetFrameRate(30);
    backend.Apply();

    Harrowlane::Core::RegisterShellScenes(RoomScene::Fallback());
    Harrowlane::Core::Battle::RegisterBattle();
    RegisterScreenScenes();
    Platform::Ref<Harrowlane::App::HeadlessPress> route;
    std::string routeError;
    if (pressOption->count() > 0)
        if (auto names = Harrowlane::App::HeadlessPress::ParseRoute(press, routeError))
            route = Harrowlane::App::HeadlessPress::Create(std::move(*names));
    Platform::SceneManager::LoadSceneAsync("splash", Platform::LoadSceneMode::Single);

    bool failed = false;
    const auto renderer = display.Open(*engine, Harrowlane::App::DisplayOptions::DisplayNamed(), failed);
    if (failed) {
        Harrowlane::App::Termination::Finished();
        return 1;
    }

    auto output = sound.Open(renderer && renderer->HasWindow());

    Platform::Log::Info("harrowlane {} starting", Platform::Application::version());
    const auto ran = engine->Run(&Harrowlane::App::Termination::StopRequested(), frames);
    output.reset();
    const bool shown = display.Finish(renderer.get());
    // A route that did not reach its end is a failed run, so a script sees a broken route.
    const bool routeDone = !route || route->ReportUnfinished();
    engine->Shutdown();
    Harrowlane::App::Termination::Finished();
    Platform::Log::Info("harrowlane stopped after {} frames", ran);
    return shown && routeDone ? 0 : 1;
}
