// Arbitrary bytes as a downloaded picture (PNG, or BMP as the two-factor code is), decoded and cut into
// a sheet's cells. Nothing may crash, and a picture that decodes must be within the size budget and
// carry exactly its pixels; a refused one must say why; what the content's PNG-only decoding takes is
// the same picture. The grid comes from the last two bytes, so the cutting of odd sizes is covered too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/content/ImageDecoder.h"
#include "tests/fuzz/QuietLog.h"

namespace {

using Platform::ImageDecoder;

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::QuietLog();
    std::string error;
    const std::span<const std::uint8_t> bytes(data, size);
    const auto picture = ImageDecoder::Decode(bytes, "fuzz", error, Platform::ImageFormats::PngOrBmp);
    std::string pngError;
    const auto png = ImageDecoder::Decode(bytes, "fuzz", pngError);
    if (png && (!picture || png->Pixels != picture->Pixels))
        Broken("a PNG read differently when BMP is also taken");
    if (!picture) {
        if (error.empty())
            Broken("a refused picture without a reason");
        return 0;
    }
    const std::int64_t w = picture->Size.x, h = picture->Size.y;
    if (w <= 0 || h <= 0 || w * h > ImageDecoder::kMaxPixels || w > ImageDecoder::kMaxSide ||
        h > ImageDecoder::kMaxSide)
        Broken("a picture outside the size budget");
    if (picture->Pixels.size() != static_cast<std::size_t>(w * h * 4))
        Broken("a picture whose pixels do not match its size");
    const int columns = size >= 2 ? data[size - 2] % 9 : 1;
    const int rows = size >= 1 ? data[size - 1] % 9 : 1;
    for (const auto& cell : ImageDecoder::Slice(*picture, columns, rows))
        if (cell.Pixels.size() !=
            static_cast<std::size_t>(cell.Size.x) * static_cast<std::size_t>(cell.Size.y) * 4)
            Broken("a cell whose pixels do not match its size");
    return 0;
}
