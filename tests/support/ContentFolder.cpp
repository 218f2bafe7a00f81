#include "tests/support/ContentFolder.h"

// Pictures for the tests are encoded with stb's single-header writer: another code base than the
// reader, so a fault of one cannot hide behind the same fault in the other.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace ContentTest {

std::string Png(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < w * h; ++i)
        pixels.insert(pixels.end(), {r, g, b, a});
    std::string out;
    auto sink = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    stbi_write_png_to_func(sink, &out, w, h, 4, pixels.data(), w * 4);
    return out;
}

}  // namespace ContentTest
