#pragma once
// A decoded picture as the widgets and the renderer take it: straight (not premultiplied) RGBA, 8 bits a
// channel, rows from top to bottom. Header only, with no dependency beyond the standard library and GLM,
// so any layer that shows pictures (widgets, the renderer, the content loader) can hold one.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Platform {

struct Sprite {
    std::string Address;  // where it was loaded from ("" for one made in code)
    glm::ivec2 Size{0, 0};
    std::vector<std::uint8_t> Pixels;  // Size.x * Size.y * 4 bytes

    bool Empty() const { return Size.x <= 0 || Size.y <= 0; }
    // Pixel (x, y) from the top left, channels 0..255; (0, 0, 0, 0) outside the picture.
    glm::u8vec4 At(int x, int y) const {
        if (x < 0 || y < 0 || x >= Size.x || y >= Size.y)
            return {0, 0, 0, 0};
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(Size.x) + static_cast<std::size_t>(x)) *
            4;
        return {Pixels[i], Pixels[i + 1], Pixels[i + 2], Pixels[i + 3]};
    }
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace Platform
