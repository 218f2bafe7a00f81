// Whether the client is heard: only with its window, unless --no-sound; a device that does not open
// leaves it silent with one line.
#include "app/SoundOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "platform/audio/AudioOutput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "tests/support/Environment.h"

namespace {

using Harrowlane::App::SoundOptions;
using Platform::LogCapture;
using Platform::LogLevel;

TEST(SoundOptionsTest, TheWindowIsHeardUnlessSoundIsOff) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool window;
        const char* driver;  // SDL_AUDIODRIVER
        bool heard;
        const char* line;  // part of the one line logged; none when empty
        LogLevel level;
    };
    const std::vector<Case> cases{
        {"a window", {}, true, "dummy", true, "sound on dummy at ", LogLevel::Info},
        {"a window, sound off", {"--no-sound"}, true, "dummy", false, "", LogLevel::Info},
        {"headless", {}, false, "dummy", false, "", LogLevel::Info},
        {"no device", {}, true, "no-such-driver", false, "running silent", LogLevel::Warning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::Environment env;
        // SDL reads this variable when its audio starts, so it is set before the engine exists and
        // before Open.
        env.Set("SDL_AUDIODRIVER", c.driver);
        Platform::EngineScope engine;
        SoundOptions options;
        CLI::App cli;
        options.AddTo(cli);
        // CLI11's parse takes a vector it can alter and uses up the arguments, so it gets a copy
        // of the constant case. It expects the last argument first, which makes no difference with
        // one at most.
        std::vector<std::string> args = c.args;
        cli.parse(args);
        // The capture starts after the engine and the parsing, so the lines counted below are
        // those logged from Open onwards.
        LogCapture log;
        const auto output = options.Open(c.window);
        EXPECT_EQ(output != nullptr, c.heard);
        const auto lines = log.Lines();
        // Cases that name no line expect silence, and leave here because there is no first line to
        // look at.
        if (*c.line == '\0') {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        // ASSERT rather than EXPECT: with no line logged, lines[0] would be out of range.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].Level, c.level);
        EXPECT_NE(lines[0].Text.find(c.line), std::string::npos) << lines[0].Text;
    }
}

}  // namespace
