#include "platform/content/ImageDecoder.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>

namespace Platform {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Chunks the client has no use for are skipped unread: less of the file is parsed at all.
constexpr png_byte kIgnoredChunks[] = "iCCP\0zTXt\0iTXt\0tEXt\0sPLT\0eXIf";

// One read through libpng's classic interface. libpng reports errors by a long jump back into the
// function that armed it, so the two stages below each arm their own and keep only plain values on
// their frame; everything with a destructor (the pixels, the row table) lives in the caller, and the
// reader's state is freed by this object's destructor on every path.
struct PngReader {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
    char message[160] = "";
    png_structp png = nullptr;
    png_infop info = nullptr;

    explicit PngReader(std::span<const std::uint8_t> b) : bytes(b) {}
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    std::string Message() const { return message[0] ? std::string(message) : std::string("no reason given"); }
};

void OnError(png_structp png, png_const_charp text) {
    auto* reader = static_cast<PngReader*>(png_get_error_ptr(png));
    std::snprintf(reader->message, sizeof reader->message, "%s", text ? text : "");
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (length > reader->bytes.size() - reader->offset)
        png_error(png, "the file ends early");
    std::memcpy(out, reader->bytes.data() + reader->offset, length);
    reader->offset += length;
}

// Reads up to the first pixels and sets the conversion to 8-bit RGBA. False with the reason.
bool ReadHeader(PngReader& r, png_uint_32& width, png_uint_32& height) {
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, OnError, OnWarning);
    r.info = r.png ? png_create_info_struct(r.png) : nullptr;
    if (!r.png || !r.info) {
        std::snprintf(r.message, sizeof r.message, "out of memory");
        return false;
    }
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_set_read_fn(r.png, &r, OnRead);
    // Damage that libpng would otherwise only warn about (pixels cut short among them) refuses the file.
    png_set_benign_errors(r.png, 0);
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, kIgnoredChunks, 6);
    png_read_info(r.png, r.info);
    width = png_get_image_width(r.png, r.info);
    height = png_get_image_height(r.png, r.info);
    const int type = png_get_color_type(r.png, r.info);
    // Palettes, grey below 8 bits and transparency chunks become 8-bit channels with alpha; the
    // stored values are taken as they are (no gamma conversion), as every picture tool shows them.
    png_set_expand(r.png);
    png_set_scale_16(r.png);
    png_set_gray_to_rgb(r.png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(r.png, r.info, PNG_INFO_tRNS))
        png_set_add_alpha(r.png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != static_cast<png_size_t>(width) * 4)
        png_error(r.png, "the picture does not convert to RGBA");
    return true;
}

bool ReadPixels(PngReader& r, png_bytepp rows) {
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_read_image(r.png, rows);
    png_read_end(r.png, nullptr);
    return true;
}

bool WithinBudget(std::int64_t w, std::int64_t h, std::string& error) {
    if (w > 0 && h > 0 && w <= ImageDecoder::kMaxSide && h <= ImageDecoder::kMaxSide &&
        w * h <= ImageDecoder::kMaxPixels)
        return true;
    error = "the picture is " + std::to_string(w) + " by " + std::to_string(h) + " pixels, too large";
    return false;
}

// BMP ------------------------------------------------------------------------------------------------
// Our own reader, kept to what picture services write: the Windows headers (40 bytes and the later,
// longer ones), 1, 4, 8, 24 and 32 bits a pixel, uncompressed or (32 bits) with channel masks, rows
// bottom up or top down. Every offset and size is checked against the file before it is used.

std::uint32_t Le(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    return v;
}

// The value of a channel under its mask, scaled to 0..255 (255 for an empty mask: no such channel).
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    if (mask == 0)
        return 255;
    int shift = 0;
    while (!((mask >> shift) & 1u))
        ++shift;
    const std::uint32_t field = mask >> shift;
    const std::uint64_t value = (pixel >> shift) & field;
    return static_cast<std::uint8_t>((value * 255 + field / 2) / field);
}

std::optional<Sprite> DecodeBmp(std::span<const std::uint8_t> b, std::string& error) {
    auto refuse = [&](const char* why) -> std::optional<Sprite> {
        error = std::string("not a picture (") + why + ")";
        return std::nullopt;
    };
    if (b.size() < 14 + 40)
        return refuse("the BMP ends inside its headers");
    const std::uint32_t dataOffset = Le(b, 10, 4);
    const std::uint32_t headerSize = Le(b, 14, 4);
    if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 && headerSize != 124)
        return refuse("a BMP header of a kind this reader does not know");
    if (b.size() < 14 + std::size_t{headerSize})
        return refuse("the BMP ends inside its headers");
    const std::int64_t w = static_cast<std::int32_t>(Le(b, 18, 4));
    const std::int64_t signedHeight = static_cast<std::int32_t>(Le(b, 22, 4));
    const bool topDown = signedHeight < 0;
    const std::int64_t h = topDown ? -signedHeight : signedHeight;
    const std::uint32_t bits = Le(b, 28, 2), compression = Le(b, 30, 4), colours = Le(b, 46, 4);
    if (Le(b, 26, 2) != 1)
        return refuse("a BMP with other than one plane");
    const bool masked = compression == 3;
    if (!(compression == 0 && (bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32)) &&
        !(masked && bits == 32))
        return refuse("a BMP of a depth or compression this reader does not take");
    if (!WithinBudget(w, h, error))
        return std::nullopt;

    std::uint32_t masks[4] = {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0};  // red, green, blue, alpha
    std::size_t after = 14 + std::size_t{headerSize};
    if (masked) {
        // A 40-byte header is followed by the three masks; the longer headers hold them (and alpha).
        if (headerSize == 40) {
            if (b.size() < after + 12)
                return refuse("the BMP ends inside its channel masks");
            after += 12;
        }
        for (int i = 0; i < 3; ++i)
            masks[i] = Le(b, 54 + 4 * static_cast<std::size_t>(i), 4);
        if (headerSize >= 56)
            masks[3] = Le(b, 66, 4);
    }
    std::vector<glm::u8vec4> palette;
    if (bits <= 8) {
        const std::uint32_t most = 1u << bits;
        const std::uint32_t count = colours == 0 ? most : colours;
        if (count > most || b.size() < after + std::size_t{count} * 4)
            return refuse("the BMP's palette does not fit its depth or its file");
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = after + std::size_t{i} * 4;
            palette.push_back({b[at + 2], b[at + 1], b[at], 255});
        }
    }
    const std::uint64_t stride = ((static_cast<std::uint64_t>(w) * bits + 31) / 32) * 4;
    if (dataOffset < 14 + std::size_t{headerSize} || dataOffset > b.size() ||
        stride * static_cast<std::uint64_t>(h) > b.size() - dataOffset)
        return refuse("the BMP's pixels are cut short or lie outside the file");

    Sprite sprite;
    sprite.Size = {static_cast<int>(w), static_cast<int>(h)};
    sprite.Pixels.resize(static_cast<std::size_t>(w * h * 4));
    for (std::int64_t y = 0; y < h; ++y) {
        const std::uint8_t* row =
            b.data() + dataOffset + stride * static_cast<std::uint64_t>(topDown ? y : h - 1 - y);
        std::uint8_t* out = sprite.Pixels.data() + static_cast<std::size_t>(y * w * 4);
        for (std::int64_t x = 0; x < w; ++x, out += 4) {
            glm::u8vec4 c;
            if (bits <= 8) {
                const std::uint64_t bit = static_cast<std::uint64_t>(x) * bits;
                const unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index >= palette.size())
                    return refuse("a BMP pixel names a colour past its palette");
                c = palette[index];
            } else if (bits == 24) {
                const std::uint8_t* p = row + x * 3;
                c = {p[2], p[1], p[0], 255};
            } else {
                const std::uint32_t p = Le(std::span<const std::uint8_t>(row + x * 4, 4), 0, 4);
                c = {Channel(p, masks[0]), Channel(p, masks[1]), Channel(p, masks[2]), Channel(p, masks[3])};
            }
            out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
        }
    }
    return sprite;
}

}  // namespace

std::optional<Sprite> ImageDecoder::Decode(std::span<const std::uint8_t> bytes, std::string address,
                                           std::string& error, ImageFormats formats) {
    if (bytes.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    const bool png = bytes.size() >= sizeof kPngSignature &&
                     std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
    const bool bmp =
        formats == ImageFormats::PngOrBmp && bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
    if (bmp) {
        auto sprite = DecodeBmp(bytes, error);
        if (sprite)
            sprite->Address = std::move(address);
        return sprite;
    }
    if (!png) {
        error = formats == ImageFormats::Png
                    ? "not a picture (only PNG files are read, and this is none)"
                    : "not a picture (only PNG and BMP files are read, and this is neither)";
        return std::nullopt;
    }
    PngReader reader(bytes);
    png_uint_32 width = 0, height = 0;
    // The header alone: nothing the size of the picture is allocated before it is checked.
    if (!ReadHeader(reader, width, height)) {
        error = "not a picture (" + reader.Message() + ")";
        return std::nullopt;
    }
    const std::int64_t w = width, h = height;
    if (!WithinBudget(w, h, error))
        return std::nullopt;
    Sprite sprite;
    sprite.Pixels.resize(static_cast<std::size_t>(w * h * 4));
    std::vector<png_bytep> rows(static_cast<std::size_t>(h));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = sprite.Pixels.data() + y * static_cast<std::size_t>(w) * 4;
    if (!ReadPixels(reader, rows.data())) {
        error = "the picture cannot be decoded (" + reader.Message() + ")";
        return std::nullopt;
    }
    sprite.Address = std::move(address);
    sprite.Size = {static_cast<int>(w), static_cast<int>(h)};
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
