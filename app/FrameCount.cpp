/*
 * Reads the --frames value with one strict parser, which the option's validator calls for its
 * verdict and error text before CLI11 converts the text into the caller's variable.
 */
#include "app/FrameCount.h"

#include <charconv>

#include <CLI/CLI.hpp>

#include "platform/engine/Log.h"

namespace Harrowlane::App {

std::optional<long long> ParseFrameCount(std::string_view text, std::string& error) {
    long long value = 0;
    const char* end = text.data() + text.size();
    // Digits only: from_chars alone would take a sign; its range error covers counts beyond 64 bits.
    const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // Each test catches its own case: 100000001 fails the range, while 99999999999999999999
    // overflows, leaves value at 0 and is caught only by ec.
    if (!digits || ec != std::errc() || stop != end || value > MaxFrames) {
        // At most 40 characters are quoted, so a huge argument cannot flood the message.
        error = "'" + Platform::Log::OneLine(std::string(text.substr(0, 40))) +
                (text.size() > 40 ? "..." : "") + "' is not a whole number of frames from 0 to " +
                std::to_string(MaxFrames);
        return std::nullopt;
    }
    return value;
}

CLI::Option* AddFramesOption(CLI::App& cli, long long& frames) {
    CLI::Validator count(
        [](std::string& text) {
            std::string error;
            return ParseFrameCount(text, error) ? std::string() : error;
        },
        "0.." + std::to_string(MaxFrames), "FRAMES");
    return cli.add_option("--frames", frames, "Run this many frames, then quit")->check(count);
}

}  // namespace Harrowlane::App
