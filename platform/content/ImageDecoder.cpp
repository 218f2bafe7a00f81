/*
 * Turns the bytes of a picture file into an RGBA sprite, and cuts such a sprite into a grid of
 * smaller ones. Decoding goes from cheap checks to costly work: the length, then the size stated
 * in the header, then the pixels themselves. Both halves keep pixels as packed rows of four bytes
 * per pixel, which the offsets in Slice rely on.
 */
#include "platform/content/ImageDecoder.h"

#include <cstring>
#include <limits>
#include <memory>

// The decoder is compiled here, once, from its single header; it reads only from memory.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

namespace Platform {

std::optional<Sprite> ImageDecoder::Decode(std::span<const std::uint8_t> bytes, std::string address,
                                           std::string& error) {
    // The decoder takes its length as an int, so a larger buffer has to be refused before the cast
    // below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = bytes.empty() ? "the file is empty" : "the file is too large";
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &w, &h, &channels)) {
        error = std::string("not a picture (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        error = "the picture is " + std::to_string(w) + " by " + std::to_string(h) + " pixels, too large";
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file holds, while channels still receives the file's
    // own count; the buffer size below therefore uses 4.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(bytes.data(), length, &w, &h, &channels, 4), stbi_image_free);
    if (!pixels) {
        error = std::string("the picture cannot be decoded (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    Sprite sprite;
    sprite.Address = std::move(address);
    sprite.Size = {w, h};
    const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    sprite.Pixels.assign(pixels.get(), pixels.get() + size);
    return sprite;
}

std::vector<Sprite> ImageDecoder::Slice(const Sprite& sheet, int columns, int rows) {
    std::vector<Sprite> cells;
    if (columns < 1 || rows < 1 || sheet.Empty())
        return cells;
    const int cw = sheet.Size.x / columns, ch = sheet.Size.y / rows;
    if (cw < 1 || ch < 1)
        return cells;
    const std::size_t stride = static_cast<std::size_t>(sheet.Size.x) * 4;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Sprite cell;
            cell.Address = sheet.Address;
            cell.Size = {cw, ch};
            cell.Pixels.resize(static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch) * 4);
            for (int y = 0; y < ch; ++y) {
                // Skips whole sheet rows, then the cells to the left. For a sheet 100 wide with
                // cells 33 by 20, row 3 of the cell at r 1, c 2 starts at 23 * 400 + 66 * 4 =
                // 9464.
                const std::size_t from =
                    static_cast<std::size_t>(r * ch + y) * stride + static_cast<std::size_t>(c * cw) * 4;
                std::memcpy(&cell.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(cw) * 4],
                            &sheet.Pixels[from], static_cast<std::size_t>(cw) * 4);
            }
            cells.push_back(std::move(cell));
        }
    }
    return cells;
}

}  // namespace Platform
