#pragma once
// --frames N: how many frames the client runs before it quits (a smoke run, a screenshot of frame N).
//
//   long long frames = -1;                                   // -1: until the game quits
//   CLI::Option* option = Harrowlane::App::AddFramesOption(cli, frames);
//
// N is a plain whole number from 0 to MaxFrames, digits only. Anything else is refused by the command
// line with one line naming the option, what was given and the range; a count past the range (which a
// run would never reach) is refused the same way rather than wrapped or clamped.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace Harrowlane::App {

// About five weeks at 30 frames a second.
inline constexpr long long MaxFrames = 100'000'000;

// The count, or nullopt with the reason ("'abc' is not a whole number of frames from 0 to 100000000").
std::optional<long long> ParseFrameCount(std::string_view text, std::string& error);

// Adds --frames to cli, read into frames.
CLI::Option* AddFramesOption(CLI::App& cli, long long& frames);

}  // namespace Harrowlane::App
