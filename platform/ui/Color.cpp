/*
 * Reads a colour from text, either a known name or '#' followed by hex digits, ignoring case in
 * both. Anything else, including empty text, gives no value instead of a default colour.
 */
#include "platform/ui/Color.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace Platform::UI {
namespace {

// Names must be lower case here, since only the input is lowered before comparing.
constexpr std::array<std::pair<std::string_view, Color>, 12> kNamed{{
    {"black", {0, 0, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"green", {0, 1, 0, 1}},
    {"orange", {1, 0.5f, 0, 1}},
    {"purple", {0.63f, 0.13f, 0.94f, 1}},
    {"red", {1, 0, 0, 1}},
    {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"gray", {0.5f, 0.5f, 0.5f, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    // The cast matters because std::tolower is undefined for negative char values.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty())
        return std::nullopt;
    if (text.front() != '#') {
        std::string lower(text);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& [name, colour] : kNamed)
            if (name == lower)
                return colour;
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8)
        return std::nullopt;
    std::array<int, 8> d{};
    for (std::size_t i = 0; i < hex.size(); ++i)
        if ((d[i] = HexDigit(hex[i])) < 0)
            return std::nullopt;
    // With three digits each one is doubled by the factor 17, so "#f80" gives 255, 136 and 0
    // before the division. Otherwise two digits form a byte: "80" is 8 * 16 + 0 = 128.
    auto channel = [&](std::size_t i) {
        return hex.size() == 3 ? static_cast<float>(d[i] * 17) / 255.0f
                               : static_cast<float>(d[2 * i] * 16 + d[2 * i + 1]) / 255.0f;
    };
    // Only the eight-digit form carries alpha, in its last pair; the others are opaque.
    const float alpha = hex.size() == 8 ? channel(3) : 1.0f;
    return Color{channel(0), channel(1), channel(2), alpha};
}

}  // namespace Platform::UI
