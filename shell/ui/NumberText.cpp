#include "shell/ui/NumberText.h"

#include <algorithm>
#include <cmath>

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

}  // namespace Harrowlane::Core::UI
