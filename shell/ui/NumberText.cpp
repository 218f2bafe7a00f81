#include "shell/ui/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

namespace Harrowlane::Core::UI {

std::string NumberText::Fixed(double value, int decimals) {
    decimals = std::clamp(decimals, 0, 9);
    if (!std::isfinite(value))
        value = 0.0;
    const double scale = std::pow(10.0, decimals);
    // std::round takes halves away from zero; adding 0.0 turns a rounded -0 into 0.
    const double rounded = std::round(value * scale) / scale + 0.0;
    return fmt::format("{:.{}f}", rounded, decimals);
}

std::string NumberText::Padded(std::int64_t value, int digits) {
    digits = std::clamp(digits, 1, 20);
    // The magnitude in unsigned arithmetic, so the smallest 64-bit value has one too.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return fmt::format("{}{:0{}d}", value < 0 ? "-" : "", magnitude, digits);
}

std::string NumberText::Span(std::int64_t ticks) {
    using Backend::Common::DateTime;
    const std::uint64_t size =
        ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    const std::uint64_t seconds = size / DateTime::TicksPerSecond;
    return fmt::format("{:02d}.{:02d}:{:02d}:{:02d}", seconds / 86400, seconds / 3600 % 24, seconds / 60 % 60,
                       seconds % 60);
}

std::string NumberText::Span(Backend::Common::DateTime to, Backend::Common::DateTime from) {
    // Both lie in 0..MaxTicks, so the difference cannot overflow.
    return Span(to.Ticks - from.Ticks);
}

std::string NumberText::Percent(double value, int decimals) {
    return Fixed(value * 100.0, decimals) + "%";
}

std::string NumberText::Shortest(double value) {
    if (!std::isfinite(value))
        value = 0.0;
    value += 0.0;  // -0 shows as 0
    // The shortest digits that read back as the value, as "d.ddde+XX".
    char buffer[64];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (ec != std::errc())
        return "0";
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    const std::size_t e = text.find('e');
    const bool negative = text.front() == '-';
    std::string digits;
    for (char c : text.substr(0, e))
        if (c >= '0' && c <= '9')
            digits += c;
    const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    std::string out = negative ? "-" : "";
    // Fifteen integer digits and more, or a value below 0.0001, in exponent form.
    if (exponent >= 15 || exponent < -4) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out;
    }
    if (exponent < 0)
        return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole)
        return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace Harrowlane::Core::UI
