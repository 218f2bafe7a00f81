// How the client shows itself: the options, the choice between a window, headless and an off-screen
// picture, the fall-back when no window opens, and the screenshot written after the frame loop.
#include "app/DisplayOptions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "platform/content/ImageDecoder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UI.h"
#include "tests/support/Environment.h"
#include "tests/support/Frames.h"

namespace {

using Harrowlane::App::DisplayOptions;
using Mode = DisplayOptions::Mode;
using Platform::LogCapture;
using Platform::LogLevel;

// Parses a command line (without the program's name); false when CLI11 refuses it.
bool Parse(DisplayOptions& options, std::vector<std::string> args) {
    CLI::App cli;
    // The parser under test gets a --frames option of its own, because DisplayOptions takes it as
    // a pointer and ties --screenshot to it. CLI11 writes the parsed number into this variable, so
    // it has to live until parse has returned; nothing reads it afterwards.
    long long frames = -1;
    CLI::Option* framesOption = cli.add_option("--frames", frames);
    options.AddTo(cli, framesOption);
    // CLI11 consumes a vector from its back, so the arguments go in last first. Without this,
    // "a.png" would be met before the "--screenshot" it belongs to.
    std::reverse(args.begin(), args.end());
    try {
        cli.parse(args);
        return true;
    } catch (const CLI::ParseError&) {
        return false;
    }
}

using TestSupport::Environment;

TEST(DisplayOptionsTest, TheCommandLineChoosesWhatToOpen) {
    struct Case {
        std::vector<std::string> args;
        bool accepted;
        // The expected mode with and without a display. In the refused rows both are mere fillers,
        // since the loop moves on before it reads them.
        Mode withDisplay, withoutDisplay;
    };
    // With no options the display decides, while --window holds even without one. --screenshot may
    // be joined by --headless and then still gives an off-screen picture, but it excludes --window
    // and needs --frames.
    const std::vector<Case> cases{
        {{}, true, Mode::Window, Mode::Headless},
        {{"--window"}, true, Mode::Window, Mode::Window},
        {{"--headless"}, true, Mode::Headless, Mode::Headless},
        {{"--screenshot", "a.png", "--frames", "10"}, true, Mode::Offscreen, Mode::Offscreen},
        {{"--headless", "--screenshot", "a.png", "--frames", "10"}, true, Mode::Offscreen, Mode::Offscreen},
        {{"--window", "--headless"}, false, Mode::Headless, Mode::Headless},
        {{"--window", "--screenshot", "a.png", "--frames", "10"}, false, Mode::Headless, Mode::Headless},
        {{"--screenshot", "a.png"}, false, Mode::Headless, Mode::Headless},  // which frame?
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        DisplayOptions options;
        // A mismatch ends the whole test here, since the modes chosen from a wrongly parsed line
        // would say nothing.
        ASSERT_EQ(Parse(options, c.args), c.accepted);
        if (!c.accepted)
            continue;
        EXPECT_EQ(options.Choose(true), c.withDisplay);
        EXPECT_EQ(options.Choose(false), c.withoutDisplay);
    }
}

TEST(DisplayOptionsTest, TheDisplayComesFromEitherDisplayVariable) {
    struct Case {
        // A null pointer stands for a variable that is not set, as the trace below spells out. The
        // last row separates that from a variable set to an empty string, which must not count as
        // a display either.
        const char *x11, *wayland;
        bool named;
    };
    for (const Case& c : {Case{nullptr, nullptr, false}, Case{":0", nullptr, true},
                          Case{nullptr, "wayland-0", true}, Case{"", "", false}}) {
        SCOPED_TRACE(testing::Message()
                     << (c.x11 ? c.x11 : "unset") << " / " << (c.wayland ? c.wayland : "unset"));
        Environment env;
        env.Set("DISPLAY", c.x11);
        env.Set("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(DisplayOptions::DisplayNamed(), c.named);
    }
}

TEST(DisplayOptionsTest, AWindowThatCannotOpenLeavesTheClientHeadlessWithOneLine) {
    struct Case {
        const char* name;
        const char* driver;  // SDL_VIDEODRIVER
        const char* display;
    };
    for (const Case& c : {Case{"an X display that does not answer", nullptr, ":9999"},
                          Case{"the X driver chosen, no display", "x11", nullptr},
                          Case{"no display at all", nullptr, nullptr}}) {
        SCOPED_TRACE(c.name);
        Environment env;
        // SDL reads these variables when its video part starts, so they are set before Open.
        // Clearing WAYLAND_DISPLAY matters on a desktop that runs Wayland, where SDL could
        // otherwise open a real window and the fall-back would not be reached.
        env.Set("SDL_VIDEODRIVER", c.driver);
        env.Set("DISPLAY", c.display);
        env.Set("WAYLAND_DISPLAY", nullptr);
        Platform::EngineScope engine;
        DisplayOptions options;
        // Asking for the window outright makes the rows without a display try to open one too,
        // instead of settling for headless beforehand.
        options.Window = true;
        LogCapture log;
        // Starts at the opposite of the expected value, so the check below also proves that Open
        // wrote to it.
        bool failed = true;
        // GoogleTest redirects the stderr descriptor itself, so text printed directly by C
        // libraries is caught as well. The capture must be ended by GetCapturedStderr before the
        // next row starts another.
        testing::internal::CaptureStderr();
        const auto renderer = options.Open(*engine, c.display != nullptr, failed);
        const std::string printed = testing::internal::GetCapturedStderr();
        // No renderer together with failed == false means "carry on headless". A refused
        // screenshot path also returns null, but with failed set to true.
        EXPECT_EQ(renderer, nullptr);
        EXPECT_FALSE(failed);
        const auto warnings = log.Texts(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("running headless"), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << warnings[0];
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
        // Nothing else on the terminal either (the libraries below have their say only through us).
        std::istringstream lines(printed);
        // Printing nothing at all passes too; what is printed must mention "no window" on every
        // line.
        for (std::string line; std::getline(lines, line);)
            EXPECT_NE(line.find("no window"), std::string::npos) << "also printed: " << line;
        EXPECT_FALSE(engine->OnInputFeed().HasSubscribers());
    }
}

class ScreenshotTest : public ::testing::Test {
protected:
    ~ScreenshotTest() override {
        // The error_code overload keeps the destructor from throwing, and a file that is already
        // absent is no error. If a link stands at the path, the link goes and not its target.
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
    // A red square of 100 pixels, 10 from the bottom-left corner of a canvas without a scaler.
    static void RedSquare() {
        using namespace Platform::UI;
        RectTransform& canvas = RectTransform::Create("Canvas");
        canvas.GetGameObject().AddComponent<Canvas>();
        RectTransform& square = RectTransform::Create("Square", &canvas);
        // Anchors and pivot at the corner make the position count from the canvas's bottom left,
        // so the square covers 10 to 110 in both directions.
        square.SetAnchors({0, 0}, {0, 0});
        square.SetPivot({0, 0});
        square.SetAnchoredPosition({10, 10});
        square.SetSizeDelta({100, 100});
        square.GetGameObject().AddComponent<Image>().color = {1, 0, 0, 1};
    }

    // The process id keeps test processes running side by side from sharing a file. Tests within
    // one process do share the path, which is why the destructor clears it.
    const std::string path =
        (std::filesystem::path(::testing::TempDir()) / ("hl-shot-" + std::to_string(::getpid()) + ".png"))
            .string();
};

TEST_F(ScreenshotTest, TheLastFrameIsWrittenAtTheReferenceResolution) {
    Platform::EngineScope engine;
    DisplayOptions options;
    options.Screenshot = path;
    bool failed = true;
    auto renderer = options.Open(*engine, false, failed);
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(failed);
    EXPECT_FALSE(renderer->HasWindow());
    engine->Step(TestSupport::kFrame);
    RedSquare();  // after the first frame: only a later frame shows it
    engine->StepFrames(2, TestSupport::kFrame);
    EXPECT_FALSE(std::filesystem::exists(path)) << "written only when the loop has ended";
    // The renderer is still alive after this call, so the next check shows that Finish itself
    // detaches it, not its destruction.
    EXPECT_TRUE(options.Finish(renderer.get()));
    EXPECT_FALSE(engine->OnInputFeed().HasSubscribers()) << "the renderer let go of the engine";

    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::string error;
    const auto picture = Platform::ImageDecoder::Decode(bytes, path, error);
    ASSERT_TRUE(picture) << error;
    // The sample points below hold only for this size. The square fills columns 10 to 109 and rows
    // 970 to 1069, so (60, 1019) lies inside it and (200, 1019) on the background.
    ASSERT_EQ(picture->Size, glm::ivec2(1920, 1080));
    // Rows top down: the square's middle is 60 pixels above the bottom row.
    EXPECT_EQ(picture->At(60, 1079 - 60), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(picture->At(200, 1079 - 60), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(ScreenshotTest, APictureThatCannotBeWrittenIsAnErrorLine) {
    // The folder is there when the client starts and gone when the picture is due.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("hl-shot-gone-" + std::to_string(::getpid()));
    // Open refuses a path whose folder is missing, so the folder must exist until the renderer has
    // been made.
    std::filesystem::create_directories(folder);
    const std::string shot = (folder / "shot.png").string();
    Platform::EngineScope engine;
    DisplayOptions options;
    options.Screenshot = shot;
    bool failed = true;
    auto renderer = options.Open(*engine, true, failed);
    ASSERT_NE(renderer, nullptr);
    engine->Step(TestSupport::kFrame);
    std::filesystem::remove_all(folder);
    // Capturing starts only now, so the single error counted below comes from Finish.
    LogCapture log;
    EXPECT_FALSE(options.Finish(renderer.get()));
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, shot));
    // The end-of-frame hook has to be released even when writing fails.
    EXPECT_FALSE(engine->Render().endFrame.HasSubscribers());
    EXPECT_FALSE(std::filesystem::exists(folder)) << "the folder is not made again";
}

// A path the picture can never go to is told at once, before a single frame runs (a run of hundreds of
// frames would otherwise end in nothing).
TEST_F(ScreenshotTest, APathWithoutItsFolderIsRefusedBeforeTheFrames) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir());
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"a missing folder", "/nonexistent-folder/shot.png", "the folder /nonexistent-folder does not exist"},
        {"a file where the folder should be", path + "/shot.png", "is not a folder"},
        {"a folder", folder.string(), "it names a folder"},
    };
    // The temporary stream closes at the end of this statement, so the plain file is in place
    // before the second row treats it as a folder. The fixture removes it.
    std::ofstream(path) << "a file";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::EngineScope engine;
        DisplayOptions options;
        options.Screenshot = c.path;
        LogCapture log;
        // Starts false here because this time Open is expected to set it.
        bool failed = false;
        EXPECT_EQ(options.Open(*engine, false, failed), nullptr);
        EXPECT_TRUE(failed);
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.path), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_FALSE(engine->OnInputFeed().HasSubscribers());
    }
}

// Whatever stood at the path is replaced by the new picture, not written through: a link planted there
// leaves its target as it was.
TEST_F(ScreenshotTest, ALinkAtThePathIsReplacedAndItsTargetKept) {
    const std::string victim = path + ".victim";
    std::ofstream(victim) << "someone else's file";
    // Opening the path for writing in the ordinary way would follow this link and overwrite the
    // victim.
    std::filesystem::create_symlink(victim, path);
    Platform::EngineScope engine;
    DisplayOptions options;
    options.Screenshot = path;
    bool failed = true;
    auto renderer = options.Open(*engine, false, failed);
    ASSERT_NE(renderer, nullptr);
    engine->Step(TestSupport::kFrame);
    EXPECT_TRUE(options.Finish(renderer.get()));

    // is_symlink looks at the path itself without following it, so this tells a replaced link from
    // one that was written through.
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::string error;
    EXPECT_TRUE(Platform::ImageDecoder::Decode(bytes, path, error)) << error;
    std::ifstream kept(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "someone else's file");
    // The fixture's destructor cleans up only the picture's path, so the second file is removed
    // here.
    std::filesystem::remove(victim);
}

}  // namespace
