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

}  // namespace

std::optional<Sprite> ImageDecoder::Decode(std::span<const std::uint8_t> bytes, std::string address,
                                           std::string& error) {
    if (bytes.empty()) {
        error = "the file is empty";
        return std::nullopt;
    }
    if (bytes.size() < sizeof kPngSignature ||
        std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
        error = "not a picture (only PNG files are read, and this is none)";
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
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) {
        error = "the picture is " + std::to_string(w) + " by " + std::to_string(h) + " pixels, too large";
        return std::nullopt;
    }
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
