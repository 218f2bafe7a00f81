#include "platform/content/ImageDecoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using Platform::ImageDecoder;
using Platform::Sprite;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(Bytes& out, const char* type, const Bytes& body) {
    Put32(out, static_cast<std::uint32_t>(body.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Put32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
}

// A PNG written chunk by chunk, so a test can say exactly what the header claims and what follows it.
// rows: the filtered scanlines (a filter byte, then the row) as they go into the compressed stream.
Bytes Png(std::uint32_t w, std::uint32_t h, std::uint8_t colourType, std::uint8_t depth, const Bytes& rows,
          const std::vector<std::pair<const char*, Bytes>>& before = {}) {
    Bytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    Put32(header, w);
    Put32(header, h);
    header.insert(header.end(), {depth, colourType, 0, 0, 0});
    Chunk(out, "IHDR", header);
    for (const auto& [type, body] : before)
        Chunk(out, type, body);
    uLongf packed = compressBound(static_cast<uLong>(rows.size()));
    Bytes deflated(packed);
    compress(deflated.data(), &packed, rows.data(), static_cast<uLong>(rows.size()));
    deflated.resize(packed);
    Chunk(out, "IDAT", deflated);
    Chunk(out, "IEND", {});
    return out;
}

std::optional<Sprite> Decode(const Bytes& bytes, std::string& error) {
    return ImageDecoder::Decode(bytes, "test", error);
}

struct GoodCase {
    const char* name;
    Bytes file;
    glm::ivec2 size;
    std::vector<glm::u8vec4> pixels;  // left to right, top to bottom
};

// Every kind of PNG a content tool may write comes out as 8-bit RGBA.
TEST(ImageDecoderTest, EveryColourTypeComesOutAsRgba) {
    const GoodCase cases[] = {
        {"rgba", Png(2, 1, 6, 8, {0, 255, 0, 0, 255, 1, 2, 3, 4}), {2, 1}, {{255, 0, 0, 255}, {1, 2, 3, 4}}},
        {"rgb",
         Png(1, 2, 2, 8, {0, 10, 20, 30, 0, 40, 50, 60}),
         {1, 2},
         {{10, 20, 30, 255}, {40, 50, 60, 255}}},
        {"grey", Png(2, 1, 0, 8, {0, 0, 200}), {2, 1}, {{0, 0, 0, 255}, {200, 200, 200, 255}}},
        {"grey with alpha", Png(1, 1, 4, 8, {0, 90, 30}), {1, 1}, {{90, 90, 90, 30}}},
        // Palette index 0 made transparent by the tRNS chunk, index 1 opaque.
        {"palette with transparency",
         Png(2, 1, 3, 8, {0, 0, 1}, {{"PLTE", {10, 20, 30, 40, 50, 60}}, {"tRNS", {0}}}),
         {2, 1},
         {{10, 20, 30, 0}, {40, 50, 60, 255}}},
        {"16-bit rgba",
         Png(1, 1, 6, 16, {0, 0xff, 0xff, 0, 0, 0x80, 0x00, 0xff, 0xff}),
         {1, 1},
         {{255, 0, 128, 255}}},
        // A long strip is within the budget: the pixel count decides, not the width alone.
        {"a strip as wide as a side may be", Png(16384, 1, 0, 8, Bytes(16385, 0)), {16384, 1}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto picture = Decode(c.file, error);
        ASSERT_TRUE(picture) << error;
        EXPECT_EQ(picture->Size, c.size);
        EXPECT_EQ(picture->Pixels.size(), static_cast<std::size_t>(c.size.x) * c.size.y * 4);
        EXPECT_EQ(picture->Address, "test");
        for (std::size_t i = 0; i < c.pixels.size(); ++i)
            EXPECT_EQ(picture->At(static_cast<int>(i) % c.size.x, static_cast<int>(i) / c.size.x),
                      c.pixels[i])
                << "pixel " << i;
    }
}

struct BadCase {
    const char* name;
    Bytes file;
    const char* reason;  // a part of the error
};

TEST(ImageDecoderTest, AnythingButASoundPngWithinTheBudgetIsRefusedWithAReason) {
    Bytes good = Png(2, 2, 6, 8, Bytes(18, 7));
    Bytes badCrc = good;
    badCrc[29] ^= 0xff;  // the IHDR chunk's checksum
    Bytes truncated(good.begin(), good.end() - 20);
    const BadCase cases[] = {
        {"empty", {}, "empty"},
        {"a signature cut short", {0x89, 'P', 'N'}, "only PNG"},
        {"a JPEG", {0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F', 0}, "only PNG"},
        {"a binary PNM", {'P', '6', '\n', '1', ' ', '1', '\n', '2', '5', '5', '\n', 1, 2, 3}, "only PNG"},
        {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, "only PNG"},
        {"a BMP", {'B', 'M', 30, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0}, "only PNG"},
        {"a damaged header checksum", badCrc, "not a picture"},
        {"pixels cut short", truncated, "cannot be decoded"},
        {"rows shorter than the header says", Png(4, 4, 6, 8, Bytes(5, 0)), "cannot be decoded"},
        // Refused from the header alone: a few bytes of compressed zeros may claim gigabytes.
        {"16384 by 16384", Png(16384, 16384, 6, 8, Bytes(64, 0)), "16384 by 16384 pixels, too large"},
        {"one row past the budget", Png(4096, 4097, 6, 8, Bytes(64, 0)), "4096 by 4097 pixels, too large"},
        {"wider than a side may be", Png(16385, 1, 0, 8, Bytes(16386, 0)), "too large"},
        {"no pixels", Png(0, 1, 0, 8, Bytes(1, 0)), "not a picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Decode(c.file, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// The fuzzer's seeds: pictures of other formats (one with a body shorter than its header claims, one
// with a Huffman table too long for its table) that a decoder of every format once misread, the
// oversized header, and sound PNGs. Each is read or refused with a reason, as the fuzzer will check.
TEST(ImageDecoderTest, TheFuzzSeedsAreReadOrRefused) {
    struct Seed {
        const char* file;
        bool reads;
    };
    const Seed seeds[] = {
        {"short-body.pnm", false}, {"huffman-overflow.jpg", false}, {"huge-header.png", false},
        {"rgba-2x2.png", true},    {"palette-2x1.png", true},
    };
    for (const auto& s : seeds) {
        SCOPED_TRACE(s.file);
        std::ifstream in(std::filesystem::path(HL_FUZZ_SEEDS) / s.file, std::ios::binary);
        ASSERT_TRUE(in);
        const Bytes bytes{std::istreambuf_iterator<char>(in), {}};
        std::string error;
        EXPECT_EQ(Decode(bytes, error).has_value(), s.reads) << error;
        EXPECT_EQ(error.empty(), s.reads) << error;
    }
}

TEST(ImageDecoderTest, SlicingCutsCellsInReadingOrderAndDropsTheRemainder) {
    Sprite sheet;
    sheet.Size = {5, 3};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            sheet.Pixels.insert(sheet.Pixels.end(),
                                {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 255});
    const auto cells = ImageDecoder::Slice(sheet, 2, 1);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1].Size, glm::ivec2(2, 3));
    EXPECT_EQ(cells[1].At(0, 2), glm::u8vec4(2, 2, 0, 255));
    EXPECT_TRUE(ImageDecoder::Slice(sheet, 6, 1).empty());
    EXPECT_TRUE(ImageDecoder::Slice(sheet, 0, 1).empty());
}

// A BMP with a 40-byte header (or a longer one, zero-filled past the first 40 bytes), then the masks
// and the palette as given, then the rows as given (each already padded to 4 bytes).
struct BmpSpec {
    std::int32_t w, h;
    std::uint16_t bits;
    std::uint32_t compression = 0;
    std::uint32_t headerSize = 40;
    std::vector<std::uint32_t> masks;    // into the header (longer headers) or after it (40 bytes)
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    Bytes rows;
};

Bytes Bmp(const BmpSpec& s) {
    Bytes out;
    auto le = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    const std::uint32_t masksAfter = s.headerSize == 40 ? static_cast<std::uint32_t>(s.masks.size()) * 4 : 0;
    const std::uint32_t offset =
        14 + s.headerSize + masksAfter + static_cast<std::uint32_t>(s.palette.size()) * 4;
    out.push_back('B'), out.push_back('M');
    le(offset + static_cast<std::uint32_t>(s.rows.size()), 4), le(0, 4), le(offset, 4);
    le(s.headerSize, 4), le(static_cast<std::uint32_t>(s.w), 4), le(static_cast<std::uint32_t>(s.h), 4);
    le(1, 2), le(s.bits, 2), le(s.compression, 4), le(static_cast<std::uint32_t>(s.rows.size()), 4);
    le(2835, 4), le(2835, 4), le(static_cast<std::uint32_t>(s.palette.size()), 4), le(0, 4);
    const std::size_t headerEnd = 14 + s.headerSize;
    for (std::uint32_t m : s.masks)
        le(m, 4);
    if (out.size() < headerEnd)
        out.resize(headerEnd, 0);
    for (std::uint32_t c : s.palette)
        le(c, 4);
    out.insert(out.end(), s.rows.begin(), s.rows.end());
    return out;
}

// The cloud's two-factor code comes as a BMP: each layout a picture service writes reads the right way
// up, in its colours.
TEST(ImageDecoderTest, BmpLayoutsReadTheRightWayUp) {
    struct Case {
        const char* name;
        BmpSpec spec;
        std::vector<glm::u8vec4> pixels;  // left to right, top to bottom
    };
    const Case cases[] = {
        // Rows bottom up, blue-green-red, padded to 4 bytes.
        {"24 bits",
         {2, 2, 24, 0, 40, {}, {}, {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}},
         {{9, 8, 7, 255}, {12, 11, 10, 255}, {3, 2, 1, 255}, {6, 5, 4, 255}}},
        // A negative height: rows top down; the fourth byte of plain 32 bits is no alpha.
        {"32 bits top down",
         {1, -2, 32, 0, 40, {}, {}, {1, 2, 3, 0, 4, 5, 6, 0}},
         {{3, 2, 1, 255}, {6, 5, 4, 255}}},
        // A code's black and white modules, eight to a byte, most significant bit first.
        {"1 bit with a palette",
         {3, 1, 1, 0, 40, {}, {0x000000, 0xffffff}, {0b10100000, 0, 0, 0}},
         {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}},
        {"4 bits with a palette",
         {2, 1, 4, 0, 40, {}, {0x102030, 0x405060}, {0x10, 0, 0, 0}},
         {{64, 80, 96, 255}, {16, 32, 48, 255}}},
        {"8 bits with a palette",
         {1, 1, 8, 0, 40, {}, {0, 0, 0xaabbcc}, {2, 0, 0, 0}},
         {{0xaa, 0xbb, 0xcc, 255}}},
        // Channel masks after a 40-byte header, and inside a longer one with alpha.
        {"32 bits masked",
         {1, 1, 32, 3, 40, {0x000000ff, 0x0000ff00, 0x00ff0000}, {}, {1, 2, 3, 4}},
         {{1, 2, 3, 255}}},
        {"32 bits masked with alpha",
         {1, 1, 32, 3, 124, {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000}, {}, {1, 2, 3, 4}},
         {{3, 2, 1, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = Bmp(c.spec);
        std::string error;
        auto picture = ImageDecoder::Decode(file, "code", error, Platform::ImageFormats::PngOrBmp);
        ASSERT_TRUE(picture) << error;
        const int w = c.spec.w, h = c.spec.h < 0 ? -c.spec.h : c.spec.h;
        ASSERT_EQ(picture->Size, glm::ivec2(w, h));
        for (std::size_t i = 0; i < c.pixels.size(); ++i)
            EXPECT_EQ(picture->At(static_cast<int>(i) % w, static_cast<int>(i) / w), c.pixels[i])
                << "pixel " << i;
        // The content takes no BMP.
        EXPECT_FALSE(ImageDecoder::Decode(file, "code", error));
        EXPECT_NE(error.find("only PNG files"), std::string::npos) << error;
    }
}

TEST(ImageDecoderTest, ABmpThatLiesAboutItsLayoutIsRefused) {
    const BmpSpec good{2, 2, 24, 0, 40, {}, {}, Bytes(16, 1)};
    auto with = [&](auto change) {
        BmpSpec s = good;
        change(s);
        return Bmp(s);
    };
    const Bytes whole = Bmp(good);
    Bytes cut = whole;
    cut.resize(cut.size() - 1);
    Bytes offsetOut = Bmp(good);
    offsetOut[10] = 0xff, offsetOut[11] = 0xff, offsetOut[12] = 0xff, offsetOut[13] = 0x7f;
    Bytes twoPlanes = Bmp(good);
    twoPlanes[26] = 2;
    const BadCase cases[] = {
        {"headers cut short", Bytes(whole.begin(), whole.begin() + 30), "ends inside its headers"},
        {"an unknown header", with([](BmpSpec& s) { s.headerSize = 64; }), "does not know"},
        {"two planes", twoPlanes, "one plane"},
        {"run-length compressed", with([](BmpSpec& s) { s.bits = 8, s.compression = 1, s.palette = {0}; }),
         "does not take"},
        {"16 bits", with([](BmpSpec& s) { s.bits = 16; }), "does not take"},
        {"pixels cut short", cut, "cut short"},
        {"pixels past the end", offsetOut, "outside the file"},
        {"a palette larger than its depth", with([](BmpSpec& s) {
             s.bits = 1, s.palette = {0, 1, 2};
         }),
         "palette"},
        {"an index past the palette", with([](BmpSpec& s) {
             s.bits = 8, s.palette = {0, 1}, s.rows = {0, 5, 0, 0, 1, 1, 0, 0};
         }),
         "past its palette"},
        {"a negative width", with([](BmpSpec& s) { s.w = -2; }), "too large"},
        {"a height past the budget", with([](BmpSpec& s) { s.h = 5000, s.w = 4000; }), "too large"},
        {"the most negative height", with([](BmpSpec& s) { s.h = INT32_MIN; }), "too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(ImageDecoder::Decode(c.file, "code", error, Platform::ImageFormats::PngOrBmp));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(
        ImageDecoder::Decode(Bytes{'G', 'I', 'F', '8'}, "code", error, Platform::ImageFormats::PngOrBmp));
    EXPECT_NE(error.find("only PNG and BMP"), std::string::npos) << error;
}

}  // namespace
