#pragma once
// Writes a picture (straight RGBA, rows top down) as a PNG file, as AtomicFile writes: a new file (0600)
// renamed over the path, so a link planted there is replaced, never written through, and a reader never
// sees half a picture. The folder must exist.
#include <string>

#include "platform/engine/Sprite.h"

namespace Platform::Render {

// False with the reason in error (an empty picture, a missing folder, a file that cannot be written).
bool WritePng(const Sprite& picture, const std::string& path, std::string& error);

}  // namespace Platform::Render
