#pragma once
// Writes a picture (straight RGBA, rows top down) as a PNG file.
#include <string>

#include "platform/engine/Sprite.h"

namespace Platform::Render {

// False with the reason in error (an empty picture, a file that cannot be written).
bool WritePng(const Sprite& picture, const std::string& path, std::string& error);

}  // namespace Platform::Render
