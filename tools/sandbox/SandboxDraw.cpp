/*
 * Computes the disc pixel by pixel in RGBA, from the distance to the centre and a small random
 * sequence started from the seed, then encodes the pixels as PNG and returns the file's bytes in a
 * string.
 */
#include "tools/sandbox/SandboxDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/content/ImageEncoder.h"
#include "platform/engine/Sprite.h"

namespace Tools {

std::string DrawDisc(int size, const std::uint8_t (&colour)[3], unsigned seed) {
    Platform::Sprite picture;
    picture.Size = {size, size};
    picture.Pixels.reserve(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    unsigned state = seed * 2654435761u + 1;
    const float half = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Advances for pixels outside the disc too; unsigned overflow wraps, which keeps the
            // sequence repeatable.
            state = state * 1664525u + 1013904223u;
            // The top byte modulo 25 is 0 to 24, so the grain is -12 to 12.
            const int grain = static_cast<int>((state >> 24) % 25) - 12;
            const float dx = (static_cast<float>(x) - half) / half,
                        dy = (static_cast<float>(y) - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            const bool inside = r <= 0.95f;
            const bool mark = std::fabs(dx + dy * 0.5f) < 0.12f && r < 0.6f;
            std::uint8_t px[4] = {0, 0, 0, 0};
            if (inside)
                for (int c = 0; c < 3; ++c) {
                    const int base =
                        mark ? 255 - (255 - colour[c]) / 3 : colour[c] - static_cast<int>(40 * r);
                    px[c] = static_cast<std::uint8_t>(std::clamp(base + grain, 0, 255));
                }
            px[3] = inside ? 255 : 0;
            picture.Pixels.insert(picture.Pixels.end(), px, px + 4);
        }
    const std::vector<std::uint8_t> png = Platform::ImageEncoder::Png(picture);
    return std::string(png.begin(), png.end());
}

}  // namespace Tools
