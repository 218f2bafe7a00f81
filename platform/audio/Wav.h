#pragma once
// WAV files: the samples the banks' events play (BankFormat.h, "layers").
//
//   std::string error;
//   std::optional<SampleData> sound = DecodeWav(bytes, error);   // nothing and a reason on failure
//   if (sound) mixerSound = Resample(*sound, 48000);              // the output's rate
//   std::string file = EncodeWav(samples, 1, 22050);              // what our tools write
//
// Read: RIFF/WAVE with integer PCM of 8 (unsigned), 16, 24 or 32 bits, or floats of 32 or 64 bits, also
// in the extensible format; one or two channels; 1,000 to 384,000 frames a second; at most
// kMaxWavSeconds long. Chunks other than "fmt " and "data" are skipped. A trailing part of a frame is
// dropped; anything else out of the ordinary (a chunk running past the end, a block size that does not
// match the sample size, compressed formats, no samples) refuses the file with one reason. Floats outside
// -1..1 are clamped and those that are not numbers read as 0, so nothing the mixer adds can overflow.
//
// Written: 16-bit PCM, samples clamped to -1..1.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Audio {

struct SampleData {
    int Rate = 0;                // frames a second
    int Channels = 1;            // 1 or 2
    std::vector<float> Samples;  // interleaved by frame, -1..1

    std::size_t Frames() const {
        return Channels > 0 ? Samples.size() / static_cast<std::size_t>(Channels) : 0;
    }
};

// Longer sounds are refused: five minutes of stereo at the output's rate is already over 100 MB of floats.
inline constexpr double kMaxWavSeconds = 300.0;

std::optional<SampleData> DecodeWav(std::string_view bytes, std::string& error);

// The same sound at another rate (linear interpolation); as it is when the rates agree.
SampleData Resample(const SampleData& sound, int rate);

// A 16-bit PCM file of interleaved samples.
std::string EncodeWav(const std::vector<float>& samples, int channels, int rate);

}  // namespace Platform::Audio
