// --frames: what the command line takes as a frame count, and what it says about the rest.
#include "app/FrameCount.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace {

using Harrowlane::App::AddFramesOption;
using Harrowlane::App::MaxFrames;

TEST(FrameCountTest, OnlyPlainCountsWithinTheRangeAreTaken) {
    struct Case {
        std::string given;
        std::optional<long long> frames;  // nullopt: refused
    };
    const std::vector<Case> cases{
        {"0", 0},
        {"700", 700},
        {std::to_string(MaxFrames), MaxFrames},
        {std::to_string(MaxFrames + 1), std::nullopt},
        {"99999999999999999999", std::nullopt},  // beyond 64 bits
        {"abc", std::nullopt},
        {"-1", std::nullopt},
        {"+5", std::nullopt},
        {"1e3", std::nullopt},
        {"12.5", std::nullopt},
        {"12abc", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.given + "'");
        CLI::App cli;
        long long frames = -1;
        AddFramesOption(cli, frames);
        std::string message;
        try {
            cli.parse(std::vector<std::string>{c.given, "--frames"});  // CLI11 reads the vector backwards
        } catch (const CLI::ParseError& e) {
            message = e.what();
        }
        if (c.frames) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(frames, *c.frames);
            continue;
        }
        EXPECT_EQ(frames, -1);
        // One short line: the option, what was given and the range, never the range of a double.
        EXPECT_NE(message.find("--frames"), std::string::npos) << message;
        EXPECT_NE(message.find("'" + c.given + "'"), std::string::npos) << message;
        EXPECT_NE(message.find("from 0 to " + std::to_string(MaxFrames)), std::string::npos) << message;
        EXPECT_LT(message.size(), 120u) << message;
    }
}

TEST(FrameCountTest, ALongArgumentIsCutInTheMessage) {
    std::string error;
    EXPECT_FALSE(Harrowlane::App::ParseFrameCount(std::string(5000, '7'), error));
    EXPECT_LT(error.size(), 120u) << error;
    EXPECT_NE(error.find("..."), std::string::npos) << error;
}

}  // namespace
