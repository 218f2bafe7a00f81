#pragma once
// The typeface every text is drawn in (DejaVu Sans, Debian fonts-dejavu-core), opened once per pixel
// size and style. Finding it: an explicit path, else the package's own path, else fontconfig's
// answer for "DejaVu Sans" (fc-match), taken only when it really is that face, so a renderer never
// draws in whatever fallback the machine happens to have.
#include <map>
#include <string>
#include <utility>

#include <SDL_ttf.h>

namespace Platform::Render {

// Bits of TTF_STYLE_*.
using FontStyle = int;

class Fonts {
public:
    // The font file, or "" with the reason (naming the package to install) in error.
    static std::string Locate(const std::string& explicitPath, std::string& error);

    explicit Fonts(std::string path) : path_(std::move(path)) {}
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    const std::string& Path() const { return path_; }
    // Sizes are clamped to 1..512 pixels; nullptr when the file cannot be opened (logged once).
    TTF_Font* Get(int pixelSize, FontStyle style);
    // Closes every open size once more than maxOpen are open (a window dragged through many sizes
    // opens one per size). Call between layouts: pointers from Get are invalid afterwards.
    void Trim(std::size_t maxOpen);

private:
    std::string path_;
    std::map<std::pair<int, FontStyle>, TTF_Font*> open_;
    bool warned_ = false;
};

}  // namespace Platform::Render
