#include "platform/render/Png.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/content/ImageEncoder.h"
#include "platform/engine/AtomicFile.h"

namespace Platform::Render {

bool WritePng(const Sprite& picture, const std::string& path, std::string& error) {
    const std::vector<std::uint8_t> bytes = ImageEncoder::Png(picture);
    if (bytes.empty()) {
        error = "no picture to write";
        return false;
    }
    // A new file replaces whatever stood at the path (a planted link included) in one rename; the
    // folder must be there already: it was the user's to name.
    std::string why;
    if (!AtomicFile::Write(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                           &why, AtomicFile::Folders::MustExist)) {
        error = "cannot write '" + path + "': " + why;
        return false;
    }
    return true;
}

}  // namespace Platform::Render
