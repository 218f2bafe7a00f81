#pragma once
// Pictures from the bytes of a file (PNG, JPEG, BMP, TGA, GIF's first frame), decoded to RGBA.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Sprite.h"

namespace Platform {

struct ImageDecoder {
    // Pictures larger than this on either side are refused before their pixels are allocated.
    static constexpr int kMaxSide = 16384;

    // nullopt and a reason in error for bytes that are no picture, or a picture too large.
    static std::optional<Sprite> Decode(std::span<const std::uint8_t> bytes, std::string address,
                                        std::string& error);
    // Cuts a picture into columns by rows cells, left to right, then top to bottom; the cells lose the
    // remainder when the size does not divide. Empty when a cell would be smaller than a pixel.
    static std::vector<Sprite> Slice(const Sprite& sheet, int columns, int rows);
};

}  // namespace Platform
