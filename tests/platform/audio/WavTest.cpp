/*
 * Builds WAV files byte by byte in memory and checks what decoding, resampling and encoding make
 * of them. The helpers nest: little-endian numbers form a fmt body, bodies become chunks, and
 * chunks become a RIFF file, so a case can spoil one field and leave the rest valid. Two tables
 * feed such files to DecodeWav, for the samples it gives or the reason it refuses. The last two
 * tests check a ramp through Resample and a round trip from EncodeWav.
 */
#include "platform/audio/Wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Platform::Audio;
using namespace std::string_literals;

namespace {

// Writes the low bytes of v, lowest first, as RIFF stores numbers: Le(0x4000, 2) gives 00 40.
// Higher bytes are cut off.
std::string Le(std::uint64_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
}

// The size field leaves out the pad byte that keeps the next chunk on an even offset: the body
// "odd" has size 3 but takes 8 + 3 + 1 = 12 bytes.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string out = id + Le(body.size(), 4) + body;
    if (body.size() % 2)
        out += '\0';
    return out;
}

// A fmt chunk's body; extensible puts the tag in the sub-format and 0xFFFE in front.
std::string Fmt(int tag, int channels, int rate, int bits, bool extensible = false) {
    // Bytes in one frame, rounded down: 16-bit stereo gives 4, 12-bit mono gives 1.
    const int align = channels * bits / 8;
    std::string body = Le(extensible ? 0xFFFE : tag, 2) + Le(channels, 2) + Le(rate, 4) +
                       Le(static_cast<std::uint64_t>(rate) * align, 4) + Le(align, 2) + Le(bits, 2);
    // The 22 counts the bytes after it: 2 + 4 + 2 + 14. The s suffix keeps the zero bytes, at
    // which a plain literal would end.
    if (extensible)
        body += Le(22, 2) + Le(bits, 2) + Le(3, 4) + Le(tag, 2) +
                "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"s;
    return body;
}

// The RIFF size leaves out its own 8-byte header but counts the word WAVE, so with no chunks it is
// 4.
std::string Riff(const std::string& chunks) {
    return "RIFF" + Le(4 + chunks.size(), 4) + "WAVE" + chunks;
}

std::string F32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Le(bits, 4);
}

std::string F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Le(bits, 8);
}

TEST(WavTest, EverySampleFormatReadsToTheSameScale) {
    struct Case {
        std::string name, file;
        int channels;
        std::vector<float> samples;
    };
    // Integers are scaled by half their range: 8-bit 0xc0 is (192 - 128) / 128 = 0.5, and 24-bit
    // 0xC00000 is -4194304 / 8388608 = -0.5. The last case has 5 data bytes for 4-byte frames, so
    // one whole frame is kept and the odd byte is dropped.
    const std::vector<Case> cases = {
        {"8-bit unsigned",
         Riff(Chunk("fmt ", Fmt(1, 1, 8000, 8)) + Chunk("data", "\x00\x80\xc0"s)),
         1,
         {-1.0f, 0.0f, 0.5f}},
        {"16-bit stereo",
         Riff(Chunk("fmt ", Fmt(1, 2, 22050, 16)) + Chunk("data", Le(0x8000, 2) + Le(0x4000, 2))),
         2,
         {-1.0f, 0.5f}},
        {"24-bit",
         Riff(Chunk("fmt ", Fmt(1, 1, 44100, 24)) + Chunk("data", Le(0xC00000, 3) + Le(0x200000, 3))),
         1,
         {-0.5f, 0.25f}},
        {"32-bit", Riff(Chunk("fmt ", Fmt(1, 1, 48000, 32)) + Chunk("data", Le(0x40000000, 4))), 1, {0.5f}},
        {"32-bit floats, clamped and cleaned",
         Riff(Chunk("fmt ", Fmt(3, 1, 48000, 32)) +
              Chunk("data", F32(0.25f) + F32(3.0f) + F32(-7.0f) + F32(std::nanf("")))),
         1,
         {0.25f, 1.0f, -1.0f, 0.0f}},
        {"64-bit floats", Riff(Chunk("fmt ", Fmt(3, 1, 48000, 64)) + Chunk("data", F64(-0.75))), 1, {-0.75f}},
        {"extensible PCM",
         Riff(Chunk("fmt ", Fmt(1, 1, 48000, 16, true)) + Chunk("data", Le(0x2000, 2))),
         1,
         {0.25f}},
        // Chunks we do not read are skipped, with the pad byte after an odd one.
        {"other chunks first",
         Riff(Chunk("LIST", "odd") + Chunk("fmt ", Fmt(1, 1, 8000, 16)) + Chunk("fact", "1234") +
              Chunk("data", Le(0x4000, 2))),
         1,
         {0.5f}},
        {"a part of a frame at the end",
         Riff(Chunk("fmt ", Fmt(1, 2, 8000, 16)) + Chunk("data", Le(0x4000, 2) + Le(0x4000, 2) + "\x01"s)),
         2,
         {0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto sound = DecodeWav(c.file, error);
        ASSERT_TRUE(sound) << error;
        EXPECT_EQ(sound->Channels, c.channels);
        // Exact comparison works because the expected values are binary fractions; NaN must have
        // become 0, as it never equals itself.
        EXPECT_EQ(sound->Samples, c.samples);
    }
}

TEST(WavTest, AFileThatCannotBePlayedIsRefusedWithItsReason) {
    const std::string fmt16 = Chunk("fmt ", Fmt(1, 1, 8000, 16));
    const std::string data = Chunk("data", Le(0x4000, 2));
    std::string runsPast = Riff(fmt16 + "data" + Le(100, 4) + Le(0x4000, 2));
    std::string badAlign = Fmt(1, 1, 8000, 16);
    // Byte 12 is the low byte of the frame size, after 2 + 2 + 4 + 4 bytes of earlier fields; it
    // goes from 2 to 4.
    badAlign[12] = 4;
    struct Case {
        std::string name, file, reason;
    };
    // The "too long" case has 301000 one-byte frames at 1000 per second, so 301 s. The bad id is
    // split into two literals because a, b and c are hex digits and would join the \x01 escape.
    const std::vector<Case> cases = {
        {"empty", "", "not a WAV file"},
        {"another RIFF type", "RIFF" + Le(4, 4) + "AVI ", "not a WAV file"},
        {"text", "hello, this is not a sound at all", "not a WAV file"},
        {"no fmt", Riff(data), "data chunk comes before its fmt chunk"},
        {"only fmt", Riff(fmt16), "no data chunk"},
        {"nothing but the header", Riff(""), "no fmt chunk"},
        {"data runs past the end", runsPast, "\"data\" chunk runs past the end"},
        {"a chunk with a bad id runs past the end",
         Riff("\x01"
              "abc" +
              Le(9, 4)),
         "\"?abc\" chunk runs past the end"},
        {"short fmt", Riff(Chunk("fmt ", "1234") + data), "fmt chunk is too short"},
        {"short extensible fmt", Riff(Chunk("fmt ", Le(0xFFFE, 2) + Fmt(1, 1, 8000, 16).substr(2)) + data),
         "extensible fmt chunk is too short"},
        {"compressed", Riff(Chunk("fmt ", Fmt(2, 1, 8000, 4)) + data), "format 2"},
        {"three channels", Riff(Chunk("fmt ", Fmt(1, 3, 8000, 16)) + data), "3 channels"},
        {"no channels", Riff(Chunk("fmt ", Fmt(1, 0, 8000, 16)) + data), "0 channels"},
        {"rate too low", Riff(Chunk("fmt ", Fmt(1, 1, 999, 16)) + data), "rate of 999"},
        {"rate too high", Riff(Chunk("fmt ", Fmt(1, 1, 0x7fffffff, 16)) + data), "is outside 1000..384000"},
        {"12-bit PCM", Riff(Chunk("fmt ", Fmt(1, 1, 8000, 12)) + data), "12 bits"},
        {"16-bit floats", Riff(Chunk("fmt ", Fmt(3, 1, 8000, 16)) + data), "16 bits"},
        {"frames of the wrong size", Riff(Chunk("fmt ", badAlign) + data), "frames are 4 bytes"},
        {"no samples", Riff(fmt16 + Chunk("data", "")), "holds no samples"},
        {"too long", Riff(Chunk("fmt ", Fmt(1, 1, 1000, 8)) + Chunk("data", std::string(301000, '\x80'))),
         "lasts 301 s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(DecodeWav(c.file, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(WavTest, ResamplingKeepsTheDurationAndInterpolates) {
    SampleData ramp;
    ramp.Rate = 10000;
    ramp.Channels = 2;
    for (int i = 0; i < 100; ++i) {
        // Left rises by 0.01 a frame and right mirrors it, so swapped channels show as a wrong
        // sign.
        ramp.Samples.push_back(static_cast<float>(i) / 100.0f);
        ramp.Samples.push_back(-static_cast<float>(i) / 100.0f);
    }
    const SampleData up = Resample(ramp, 40000);
    EXPECT_EQ(up.Rate, 40000);
    // 100 frames at 10000 Hz last 10 ms, which is 400 frames at 40000 Hz.
    ASSERT_EQ(up.Frames(), 400u);
    EXPECT_FLOAT_EQ(up.Samples[2 * 2], 0.005f);  // halfway between the first two frames
    EXPECT_FLOAT_EQ(up.Samples[2 * 2 + 1], -0.005f);
    EXPECT_FLOAT_EQ(up.Samples[2 * 399], 0.99f);  // the last frame is held, not read past
    const SampleData down = Resample(ramp, 5000);
    ASSERT_EQ(down.Frames(), 50u);
    // Halving the rate puts output frame 10 at input frame 20, whose left value is 0.2.
    EXPECT_FLOAT_EQ(down.Samples[2 * 10], 0.2f);
    EXPECT_EQ(Resample(ramp, 10000).Samples, ramp.Samples);
}

TEST(WavTest, WrittenFilesReadBack) {
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.0f, 2.0f, -1.0f};
    const std::string file = EncodeWav(samples, 2, 22050);
    std::string error;
    const auto sound = DecodeWav(file, error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->Rate, 22050);
    EXPECT_EQ(sound->Channels, 2);
    ASSERT_EQ(sound->Frames(), 3u);
    const std::vector<float> expected = {0.0f, 0.5f, -0.5f, 1.0f, 1.0f, -1.0f};  // 2 is clamped
    // One 16-bit step is allowed, so 1.0 may come back as 32767 / 32768.
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(sound->Samples[i], expected[i], 1.0f / 32768.0f) << i;
}

}  // namespace
