/*
 * Checks that a picture holds enough bytes for its size and hands it to stb's PNG writer, turning
 * a failure into a message for the caller.
 */
#include "platform/render/Png.h"

#include <cerrno>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace Platform::Render {

bool WritePng(const Sprite& picture, const std::string& path, std::string& error) {
    const std::size_t need =
        static_cast<std::size_t>(picture.Size.x) * static_cast<std::size_t>(picture.Size.y) * 4;
    if (picture.Empty() || picture.Pixels.size() < need) {
        error = "no picture to write";
        return false;
    }
    // Cleared first, so a failure that sets no errno is reported by path alone, without the reason
    // of some earlier call.
    errno = 0;
    if (!stbi_write_png(path.c_str(), picture.Size.x, picture.Size.y, 4, picture.Pixels.data(),
                        picture.Size.x * 4)) {
        error = "cannot write '" + path + "'" +
                (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace Platform::Render
