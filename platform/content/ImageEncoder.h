#pragma once
// Pictures to the bytes of a file: what a loader reads back with ImageDecoder, so code can draw pictures
// in memory and serve them as content.
#include <cstdint>
#include <vector>

#include "platform/engine/Sprite.h"

namespace Platform {

struct ImageEncoder {
    // The picture as PNG bytes (straight RGBA, rows top down). Empty for an empty picture or one whose
    // pixels are fewer than its size needs.
    static std::vector<std::uint8_t> Png(const Sprite& picture);
};

}  // namespace Platform
