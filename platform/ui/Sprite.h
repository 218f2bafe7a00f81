#pragma once
// A sprite as the widgets hold it: what it is called (its name or content address), its size in pixels
// and, when it was decoded, its pixels (RGBA, 8 bits a channel, rows from the top). Nothing here draws
// it; the content layer makes sprites and a renderer reads them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Platform::UI {

struct Sprite {
    std::string name;
    glm::ivec2 size{0, 0};
    std::shared_ptr<const std::vector<std::uint8_t>> pixels;  // none until decoded
};

// Sprites are shared by every image that shows them; none is an image without a sprite.
using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace Platform::UI
