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

}  // namespace Harrowlane::Core::UI
