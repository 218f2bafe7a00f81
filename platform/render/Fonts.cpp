/*
 * Finds the font file and keeps one open TTF_Font per pixel size and style. Locate picks the path
 * that a Fonts object is built with; Get then opens fonts on demand into open_, which owns them
 * until Trim or the destructor closes them.
 */
#include "platform/render/Fonts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

#include "platform/engine/Log.h"

namespace Platform::Render {
namespace {

constexpr const char* kPackage = "fonts-dejavu-core";
constexpr const char* kFile = "DejaVuSans.ttf";
constexpr const char* kPackagePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The error_code overload reports an unreadable path as false instead of throwing.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// fontconfig's file for the face, or "".
std::string AskFontconfig() {
    FILE* pipe = popen("fc-match -f '%{file}' 'DejaVu Sans:style=Book' 2>/dev/null", "r");
    if (!pipe)
        return {};
    std::string out;
    // A path longer than the buffer arrives in several pieces, which are joined.
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        out += buffer.data();
    pclose(pipe);
    // fc-match always names some font; only the face itself will do.
    if (std::filesystem::path(out).filename() != kFile)
        return {};
    return out;
}

}  // namespace

std::string Fonts::Locate(const std::string& explicitPath, std::string& error) {
    // An explicit path that does not exist is an error at once; the other places are not tried in
    // its stead.
    if (!explicitPath.empty()) {
        if (IsFile(explicitPath))
            return explicitPath;
        error = fmt::format("no font file at '{}' (the default font comes with the Debian package {})",
                            explicitPath, kPackage);
        return {};
    }
    if (IsFile(kPackagePath))
        return kPackagePath;
    if (std::string found = AskFontconfig(); IsFile(found))
        return found;
    error = fmt::format("the font {} was not found: install the Debian package {}", kFile, kPackage);
    return {};
}

// Has to run before TTF_Quit, since the fonts need the library to be closed.
Fonts::~Fonts() {
    for (auto& [key, font] : open_)
        TTF_CloseFont(font);
}

// There is no record of which sizes are in use, so it is all or nothing: with a limit of 32, 32
// open fonts stay and 33 are all closed.
void Fonts::Trim(std::size_t maxOpen) {
    if (open_.size() <= maxOpen)
        return;
    for (auto& [key, font] : open_)
        TTF_CloseFont(font);
    open_.clear();
}

TTF_Font* Fonts::Get(int pixelSize, FontStyle style) {
    // Clamped before the key is made, so 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 512);
    const auto key = std::make_pair(pixelSize, style);
    if (auto it = open_.find(key); it != open_.end())
        return it->second;
    TTF_Font* font = TTF_OpenFont(path_.c_str(), pixelSize);
    // A failure is not stored, so the next call tries again, while warned_ keeps the log to one
    // line.
    if (!font) {
        if (!warned_)
            Log::Error("cannot open the font '{}': {}", path_, Log::OneLine(TTF_GetError()));
        warned_ = true;
        return nullptr;
    }
    // The style is state of the font object itself, which is why it is part of the key.
    TTF_SetFontStyle(font, style);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open_.emplace(key, font);
    return font;
}

}  // namespace Platform::Render
