/*
 * Reads WAV bytes into float samples, changes their rate and writes 16-bit WAV bytes. DecodeWav
 * walks the chunks, has CheckFormat refuse what cannot be played, and converts each sample with
 * SampleAt, which relies on that check having passed. A refused file gives no value and a reason
 * in error, worded to follow the file's name. Resample and EncodeWav work on samples already
 * decoded and report no errors.
 */
#include "platform/audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <fmt/format.h>

namespace Platform::Audio {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;

// Put together byte by byte, so neither the machine's byte order nor the alignment of p matters.
// The bytes 44 AC 00 00 (hex) give 44100.
std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// A chunk's id for a message: printable characters as they are, anything else as '?'.
std::string IdOf(const unsigned char* p) {
    // Takes exactly four bytes, as a chunk id has no terminator.
    std::string id(reinterpret_cast<const char*>(p), 4);
    for (char& c : id)
        if (c < 0x20 || c > 0x7e)
            c = '?';
    return id;
}

struct Format {
    std::uint16_t Tag = 0;
    int Channels = 0;
    int Rate = 0;
    int BlockAlign = 0;
    int Bits = 0;
};

// Why the format cannot be played; empty when it can.
std::string CheckFormat(const Format& f) {
    if (f.Tag != kFormatPcm && f.Tag != kFormatFloat)
        return fmt::format("its samples are in format {} (only PCM and floats are played)", f.Tag);
    if (f.Channels < 1 || f.Channels > 2)
        return fmt::format("it has {} channels (one or two are played)", f.Channels);
    if (f.Rate < kMinRate || f.Rate > kMaxRate)
        return fmt::format("its rate of {} frames a second is outside {}..{}", f.Rate, kMinRate, kMaxRate);
    const bool pcmBits = f.Bits == 8 || f.Bits == 16 || f.Bits == 24 || f.Bits == 32;
    const bool floatBits = f.Bits == 32 || f.Bits == 64;
    if (f.Tag == kFormatPcm ? !pcmBits : !floatBits)
        return fmt::format("its samples have {} bits ({})", f.Bits,
                           f.Tag == kFormatPcm ? "PCM has 8, 16, 24 or 32" : "floats have 32 or 64");
    // Ensures that samples lie packed without gaps and that BlockAlign is not 0, both of which
    // DecodeWav counts on. Stereo with 16 bits must have 2 * 16 / 8 = 4 bytes a frame.
    if (f.BlockAlign != f.Channels * f.Bits / 8)
        return fmt::format("its frames are {} bytes, not {} channels of {} bits", f.BlockAlign, f.Channels,
                           f.Bits);
    return {};
}

// NaN and infinities become silence, and finite values are held to -1..1: 1.5 gives 1.
float Clean(double v) {
    return std::isfinite(v) ? static_cast<float>(std::clamp(v, -1.0, 1.0)) : 0.0f;
}

float SampleAt(const unsigned char* p, const Format& f) {
    if (f.Tag == kFormatFloat) {
        if (f.Bits == 32) {
            float v;
            const std::uint32_t bits = U32(p);
            // Copied as bits, since reading the integer through a float pointer would be undefined
            // behaviour.
            std::memcpy(&v, &bits, sizeof v);
            return Clean(v);
        }
        const std::uint64_t bits = std::uint64_t{U32(p)} | std::uint64_t{U32(p + 4)} << 32;
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return Clean(v);
    }
    switch (f.Bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            return static_cast<float>(p[0] - 128) / 128.0f;
        case 16:
            // The signed cast restores negative values: 0x8000 is -32768 and gives -1.
            return static_cast<float>(static_cast<std::int16_t>(U16(p))) / 32768.0f;
        case 24: {
            // The three bytes go to the top of the word, so that their sign bit becomes the sign
            // of the 32-bit integer. The bytes 00 00 80 (hex) give 0x80000000, which is -1.
            const std::uint32_t u =
                std::uint32_t{p[0]} << 8 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 24;
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(u)) / 2147483648.0);
        }
        default:
            // 32-bit PCM, the one width left after CheckFormat. The division is done in double,
            // which holds every 32-bit integer exactly.
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(U32(p))) / 2147483648.0);
    }
}

}  // namespace

std::optional<SampleData> DecodeWav(std::string_view bytes, std::string& error) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) {
        error = "not a WAV file (no RIFF/WAVE header)";
        return std::nullopt;
    }
    std::optional<Format> format;
    const unsigned char* samples = nullptr;
    std::size_t sampleBytes = 0;
    std::size_t at = 12;
    // Ends at the first data chunk, or when fewer than 8 bytes are left, too few for a chunk
    // header.
    while (at + 8 <= size && !samples) {
        const unsigned char* chunk = data + at;
        const std::size_t length = U32(chunk + 4);
        // Written as a subtraction, which cannot wrap because the loop has checked that at + 8
        // fits in size.
        if (length > size - at - 8) {
            error = fmt::format("its \"{}\" chunk runs past the end of the file", IdOf(chunk));
            return std::nullopt;
        }
        const unsigned char* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16) {
                error = "its fmt chunk is too short";
                return std::nullopt;
            }
            Format f;
            f.Tag = U16(body);
            f.Channels = U16(body + 2);
            // Capped just above the limit, so a huge rate cannot turn negative as an int:
            // 3000000000 becomes 384001, which CheckFormat then refuses.
            f.Rate = static_cast<int>(std::min<std::uint32_t>(U32(body + 4), kMaxRate + 1));
            f.BlockAlign = U16(body + 12);
            f.Bits = U16(body + 14);
            // The extensible format names the real one in the first two bytes of its sub-format.
            if (f.Tag == kFormatExtensible) {
                if (length < 40) {
                    error = "its extensible fmt chunk is too short";
                    return std::nullopt;
                }
                // Replaces the tag before the check, so the real format has to pass the same rules
                // as a plain one.
                f.Tag = U16(body + 24);
            }
            if (std::string why = CheckFormat(f); !why.empty()) {
                error = std::move(why);
                return std::nullopt;
            }
            format = f;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Without the format the size of a frame is unknown, so the order of the two chunks
            // matters.
            if (!format) {
                error = "its data chunk comes before its fmt chunk";
                return std::nullopt;
            }
            samples = body;
            sampleBytes = length;
        }
        // Chunks are word-aligned: an odd length is followed by a pad byte.
        at += 8 + length + (length & 1);
    }
    if (!format) {
        error = "it has no fmt chunk";
        return std::nullopt;
    }
    if (!samples) {
        error = "it has no data chunk";
        return std::nullopt;
    }
    // Bytes after the last whole frame are dropped: 10 bytes of 4-byte frames make 2 frames.
    const std::size_t frames = sampleBytes / static_cast<std::size_t>(format->BlockAlign);
    if (frames == 0) {
        error = "it holds no samples";
        return std::nullopt;
    }
    const double seconds = static_cast<double>(frames) / format->Rate;
    // Checked before the samples are converted, so an overlong sound costs no memory for its
    // floats.
    if (seconds > kMaxWavSeconds) {
        error = fmt::format("it lasts {:.0f} s (at most {:.0f} s are played)", seconds, kMaxWavSeconds);
        return std::nullopt;
    }
    SampleData out;
    out.Rate = format->Rate;
    out.Channels = format->Channels;
    const std::size_t count = frames * static_cast<std::size_t>(format->Channels);
    // Bytes per single sample, not per frame; the channels stay interleaved in the output.
    const std::size_t step = static_cast<std::size_t>(format->Bits / 8);
    out.Samples.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        out.Samples[i] = SampleAt(samples + i * step, *format);
    return out;
}

// Interpolates linearly between neighbouring frames. The sound comes back unchanged when the rates
// agree, when either rate is not positive or when it is empty.
SampleData Resample(const SampleData& sound, int rate) {
    if (sound.Rate == rate || rate <= 0 || sound.Rate <= 0 || sound.Samples.empty())
        return sound;
    const std::size_t in = sound.Frames();
    const auto channels = static_cast<std::size_t>(sound.Channels);
    // Source frames per output frame. From 24000 to 48000 it is 0.5, so 100 frames become 200 and
    // output frame 3 reads position 1.5, halfway between source frames 1 and 2.
    const double ratio = static_cast<double>(sound.Rate) / rate;
    const auto out =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::llround(static_cast<double>(in) / ratio)));
    SampleData result;
    result.Rate = rate;
    result.Channels = sound.Channels;
    result.Samples.resize(out * channels);
    for (std::size_t j = 0; j < out; ++j) {
        const double t = static_cast<double>(j) * ratio;
        const std::size_t i = std::min(static_cast<std::size_t>(t), in - 1);
        // Past the last frame there is nothing to blend with, so the last one is held: in the
        // example, output frame 199 at position 99.5 takes frame 99 for both ends.
        const std::size_t next = std::min(i + 1, in - 1);
        const auto frac = static_cast<float>(t - static_cast<double>(i));
        for (std::size_t c = 0; c < channels; ++c) {
            const float a = sound.Samples[i * channels + c], b = sound.Samples[next * channels + c];
            result.Samples[j * channels + c] = a + (b - a) * frac;
        }
    }
    return result;
}

// Takes interleaved samples and writes a 44-byte header followed by 16-bit PCM. Two bytes per
// sample keep the data length even, so no pad byte is needed.
std::string EncodeWav(const std::vector<float>& samples, int channels, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&out](std::uint32_t v) {
        out += static_cast<char>(v & 0xff);
        out += static_cast<char>((v >> 8) & 0xff);
    };
    const auto ch = static_cast<std::uint32_t>(channels);
    const auto hz = static_cast<std::uint32_t>(rate);
    out += "RIFF";
    // Counts what follows this field: the 44 header bytes less the first 8, plus the data.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(kFormatPcm);
    u16(ch);
    u32(hz);
    // Bytes per second, then bytes per frame: stereo at 48000 gives 192000 and 4.
    u32(hz * ch * 2);
    u16(ch * 2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (float s : samples) {
        const float clean = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaled by 32767 so that 1 still fits in 16 bits; -1 becomes -32767. DecodeWav divides by
        // 32768, so a full-scale sample reads back slightly below 1.
        const auto v = static_cast<std::int16_t>(std::lround(clean * 32767.0f));
        u16(static_cast<std::uint16_t>(v));
    }
    return out;
}

}  // namespace Platform::Audio
