/*
 * Turns an RGBA sprite into PNG bytes held in memory, giving an empty vector when the sprite
 * cannot be encoded.
 */
#include "platform/content/ImageEncoder.h"

#include <cstdlib>
#include <limits>

// The encoder is compiled here, once, from its single header; it writes only to memory.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace Platform {

std::vector<std::uint8_t> ImageEncoder::Png(const Sprite& picture) {
    // The row stride passed below is an int, so width times 4 must fit: 536870911 is the widest
    // accepted.
    if (picture.Empty() || picture.Size.x > std::numeric_limits<int>::max() / 4)
        return {};
    const std::size_t need =
        static_cast<std::size_t>(picture.Size.x) * static_cast<std::size_t>(picture.Size.y) * 4;
    // The encoder gets no buffer length and would read past a short one.
    if (picture.Pixels.size() < need)
        return {};
    int length = 0;
    unsigned char* bytes = stbi_write_png_to_mem(picture.Pixels.data(), picture.Size.x * 4, picture.Size.x,
                                                 picture.Size.y, 4, &length);
    if (!bytes)
        return {};
    std::vector<std::uint8_t> out(bytes, bytes + (length > 0 ? length : 0));
    // stb allocates with malloc by default, hence free once copied.
    std::free(bytes);
    return out;
}

}  // namespace Platform
