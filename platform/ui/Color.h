#pragma once
// Colours of the UI: red, green, blue and alpha in 0..1, as the widgets and the rich-text tags use them.
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace Platform::UI {

using Color = glm::vec4;

namespace Colors {
inline constexpr Color White{1, 1, 1, 1};
inline constexpr Color Clear{0, 0, 0, 0};
}  // namespace Colors

// "#rgb", "#rrggbb", "#rrggbbaa" (case-insensitive) or a colour name ("red", "white", ...); nothing for
// anything else, so a malformed tag can be shown as written.
std::optional<Color> ParseHtmlColor(std::string_view text);

}  // namespace Platform::UI
