/*
 * Round-trips small generated pictures through the PNG encoder and ImageDecoder, comparing size
 * and pixels, and checks that pictures without usable pixels encode to an empty result.
 */
#include "platform/content/ImageEncoder.h"

#include <gtest/gtest.h>

#include "platform/content/ImageDecoder.h"

namespace {

using namespace Platform;

Sprite Picture(int w, int h) {
    Sprite s;
    s.Size = {w, h};
    // The first byte steps by 40 and wraps at 256 (pixel 7 gives 280, stored as 24), so it differs
    // between all pixels of the sizes used here and a misplaced pixel shows.
    for (int i = 0; i < w * h; ++i)
        s.Pixels.insert(s.Pixels.end(),
                        {static_cast<std::uint8_t>(i * 40), 200, static_cast<std::uint8_t>(255 - i),
                         static_cast<std::uint8_t>(i % 2 ? 128 : 255)});
    return s;
}

TEST(ImageEncoderTest, PicturesReadBackPixelForPixel) {
    for (const glm::ivec2 size : {glm::ivec2{1, 1}, glm::ivec2{3, 2}, glm::ivec2{2, 5}}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        const Sprite picture = Picture(size.x, size.y);
        const auto bytes = ImageEncoder::Png(picture);
        // A PNG signature alone takes 8 bytes; stopping here also keeps the index below in range.
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(bytes[1], 'P');
        std::string error;
        const auto back = ImageDecoder::Decode(bytes, "back.png", error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->Size, picture.Size);
        EXPECT_EQ(back->Pixels, picture.Pixels);
    }
}

TEST(ImageEncoderTest, NoPictureGivesNoBytes) {
    Sprite shortPixels = Picture(4, 4);
    // A 4x4 picture needs 64 bytes, so 10 cannot fill it.
    shortPixels.Pixels.resize(10);
    Sprite negative;
    negative.Size = {-2, 3};
    for (const Sprite& s : {Sprite{}, shortPixels, negative})
        EXPECT_TRUE(ImageEncoder::Png(s).empty());
}

}  // namespace
