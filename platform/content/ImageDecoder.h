#pragma once
// Pictures from the bytes of a PNG (or, where asked, BMP) file, decoded to 8-bit RGBA. Every picture the
// client shows comes through here: sprites and sheets of the content, the two-factor set-up code of the
// cloud, and the screenshots the test scripts read back.
//
// Only PNG is read by default: the content ships nothing else, and every other format a decoder
// understands is one more parser a content server (whose hashes are its own word) could aim a crafted
// file at. The bytes go to libpng, which turns palette, grey, 16-bit and transparency-chunk pictures
// into RGBA; a file damaged anywhere (a checksum, pixels cut short) is refused rather than shown in
// part. The cloud is asked for its two-factor code as a BMP, so that caller also takes BMP, read by a
// small reader of our own (uncompressed 1, 4, 8, 24 and 32 bits, or 32 bits with channel masks).
//
// Size. The header is read first, and a picture of more than kMaxPixels pixels (or wider or taller than
// kMaxSide) is refused before its pixels are allocated: a small compressed file can claim a picture of
// gigabytes.
//
// Failures: nullopt and a one-line reason in error (not a PNG, a damaged one, too large); never a crash.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/Sprite.h"

namespace Platform {

enum class ImageFormats { Png, PngOrBmp };

struct ImageDecoder {
    // 4096 x 4096 (64 MiB of RGBA) is more than the largest sheet the content carries, and small enough
    // that a hostile header cannot make the client allocate more than that.
    static constexpr std::int64_t kMaxPixels = std::int64_t{4096} * 4096;
    // A long strip may be wider than 4096 pixels, within the pixel budget.
    static constexpr int kMaxSide = 16384;

    // nullopt and a reason in error for bytes of no format taken, a damaged file, or a picture too large.
    static std::optional<Sprite> Decode(std::span<const std::uint8_t> bytes, std::string address,
                                        std::string& error, ImageFormats formats = ImageFormats::Png);
    // Cuts a picture into columns by rows cells, left to right, then top to bottom; the cells lose the
    // remainder when the size does not divide. Empty when a cell would be smaller than a pixel.
    static std::vector<Sprite> Slice(const Sprite& sheet, int columns, int rows);
};

}  // namespace Platform
