#include "platform/render/Png.h"

#include <string_view>

#include "platform/engine/AtomicFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
// Encoded in memory only: the file is written as every file of ours is (AtomicFile), never opened here.
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace Platform::Render {

namespace {

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
}

}  // namespace

bool WritePng(const Sprite& picture, const std::string& path, std::string& error) {
    const std::size_t need =
        static_cast<std::size_t>(picture.Size.x) * static_cast<std::size_t>(picture.Size.y) * 4;
    if (picture.Empty() || picture.Pixels.size() < need) {
        error = "no picture to write";
        return false;
    }
    std::string png;
    if (!stbi_write_png_to_func(Append, &png, picture.Size.x, picture.Size.y, 4, picture.Pixels.data(),
                                picture.Size.x * 4)) {
        error = "cannot encode the picture for '" + path + "'";
        return false;
    }
    // A new file replaces whatever stood at the path (a planted link included) in one rename; the
    // folder must be there already: it was the user's to name.
    std::string why;
    if (!AtomicFile::Write(path, png, &why, AtomicFile::Folders::MustExist)) {
        error = "cannot write '" + path + "': " + why;
        return false;
    }
    return true;
}

}  // namespace Platform::Render
