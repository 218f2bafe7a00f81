/*
 * Reads dotted version text, writes it back and orders versions. Parse trims the text, splits it
 * at the dots and passes each piece to Component; one refused piece refuses the whole.
 */
#include "platform/engine/Version.h"

#include <array>
#include <charconv>
#include <cstddef>

#include <fmt/format.h>

namespace Platform {

namespace {

constexpr std::string_view kSpace = " \t\r\n\f\v";

std::optional<std::int32_t> Component(std::string_view text) {
    // Checked first because from_chars would accept a leading minus. Leading zeros pass, so "007"
    // reads as 7.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;  // beyond the range of the component
    return value;
}

}  // namespace

std::optional<Version> Version::Parse(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(kSpace) - first + 1);

    std::array<std::int32_t, 4> parts{};
    std::size_t count = 0;
    while (true) {
        // Stops a fifth component before it is written past the array. After a trailing dot, as in
        // "1.", the rest is empty and Component refuses it.
        if (count == parts.size())
            return std::nullopt;
        const std::size_t dot = text.find('.');
        const auto part = Component(text.substr(0, dot));
        if (!part)
            return std::nullopt;
        parts[count++] = *part;
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
    }
    if (count < 2)
        return std::nullopt;
    Version v{parts[0], parts[1], std::nullopt, std::nullopt};
    if (count > 2)
        v.Build = parts[2];
    if (count > 3)
        v.Revision = parts[3];
    return v;
}

std::string Version::ToString() const {
    std::string text = fmt::format("{}.{}", Major, Minor);
    if (Build)
        text += fmt::format(".{}", *Build);
    // A revision without a build is left out, since it would read back as the build.
    if (Build && Revision)
        text += fmt::format(".{}", *Revision);
    return text;
}

std::strong_ordering operator<=>(const Version& a, const Version& b) {
    // The first difference decides, and components compare as numbers, so 2.10 is above 2.9.
    if (auto c = a.Major <=> b.Major; c != 0)
        return c;
    if (auto c = a.Minor <=> b.Minor; c != 0)
        return c;
    // std::optional orders an absent value below every present one.
    if (auto c = a.Build <=> b.Build; c != 0)
        return c;
    return a.Revision <=> b.Revision;
}

}  // namespace Platform
