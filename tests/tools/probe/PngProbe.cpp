// hl-png-probe: what a picture holds in a rectangle, for the scripts that check screenshots.
//
//   hl-png-probe FILE                      prints "size W H"
//   hl-png-probe FILE X Y W H REFX REFY    prints "size W H" and "differ P": the percentage of the
//                                          pixels in the rectangle (x right, y down from the top-left
//                                          pixel) whose colour differs from the pixel at (REFX, REFY)
//                                          by more than 2 in a channel
//
// Exits 2 with a line on standard error for a file that is no picture or a rectangle outside it.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/content/ImageDecoder.h"

namespace {

bool Number(const char* text, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < 0 || v > Platform::ImageDecoder::kMaxSide)
        return false;
    value = static_cast<int>(v);
    return true;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "hl-png-probe: %s\n", why.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 8)
        return Fail("usage: hl-png-probe FILE [X Y W H REFX REFY]");
    const std::string path = argv[1];
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Fail("cannot read " + path);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::string error;
    const auto picture = Platform::ImageDecoder::Decode(bytes, path, error);
    if (!picture)
        return Fail(error);
    std::printf("size %d %d\n", picture->Size.x, picture->Size.y);
    if (argc == 2)
        return 0;

    int v[6];
    for (int i = 0; i < 6; ++i)
        if (!Number(argv[2 + i], v[i]))
            return Fail(std::string("not a pixel position or size: ") + argv[2 + i]);
    const int x = v[0], y = v[1], w = v[2], h = v[3], refX = v[4], refY = v[5];
    if (w == 0 || h == 0 || x + w > picture->Size.x || y + h > picture->Size.y || refX >= picture->Size.x ||
        refY >= picture->Size.y)
        return Fail("the rectangle or the reference pixel lies outside the picture");
    const glm::ivec4 ref(picture->At(refX, refY));
    long differ = 0;
    for (int row = y; row < y + h; ++row)
        for (int col = x; col < x + w; ++col) {
            const glm::ivec4 d = glm::abs(glm::ivec4(picture->At(col, row)) - ref);
            differ += d.r > 2 || d.g > 2 || d.b > 2;
        }
    std::printf("differ %ld\n", differ * 100 / (static_cast<long>(w) * h));
    return 0;
}
