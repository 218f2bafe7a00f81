#pragma once
// Pictures the sandbox draws by code, as PNG files.
#include <cstdint>
#include <string>

namespace Tools {

// A picture of `size` pixels: a disc of the colour with a lighter mark, grain over all of it (so the
// files have the weight of real art and a download of them shows progress). The same seed draws the same
// picture.
std::string DrawDisc(int size, const std::uint8_t (&colour)[3], unsigned seed);

}  // namespace Tools
