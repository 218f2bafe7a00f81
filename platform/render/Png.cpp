#include "platform/render/Png.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/content/ImageEncoder.h"

namespace Platform::Render {

bool WritePng(const Sprite& picture, const std::string& path, std::string& error) {
    const std::vector<std::uint8_t> bytes = ImageEncoder::Png(picture);
    if (bytes.empty()) {
        error = "no picture to write";
        return false;
    }
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out || !out.flush()) {
        error = "cannot write '" + path + "'" +
                (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace Platform::Render
