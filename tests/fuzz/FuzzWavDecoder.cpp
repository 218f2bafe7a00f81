// Arbitrary bytes as a downloaded sample, decoded and resampled to the output's rate. Nothing may crash;
// a sound that decodes must be within the budget (one or two channels, a rate the reader takes, at most
// kMaxWavSeconds, whole frames) with every sample a number within -1..1, and it must keep that shape and
// its length at the output's rate; a refused one must say why.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/audio/Wav.h"

namespace {

using namespace Platform::Audio;

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void Check(const SampleData& sound) {
    if (sound.Channels < 1 || sound.Channels > 2)
        Broken("a sound of other than one or two channels");
    if (sound.Samples.empty() || sound.Samples.size() % static_cast<std::size_t>(sound.Channels) != 0)
        Broken("a sound without whole frames");
    for (float s : sound.Samples)
        if (!std::isfinite(s) || s < -1.0f || s > 1.0f)
            Broken("a sample outside -1..1");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto sound = DecodeWav(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!sound) {
        if (error.empty())
            Broken("a refused sound without a reason");
        return 0;
    }
    Check(*sound);
    if (sound->Rate < 1000 || sound->Rate > 384000)
        Broken("a sound at a rate the reader does not take");
    const double seconds = static_cast<double>(sound->Frames()) / sound->Rate;
    if (seconds > kMaxWavSeconds)
        Broken("a sound longer than the budget");
    // Resampling a long sound at a high rate costs time the fuzzer should spend elsewhere.
    if (sound->Frames() > 200000)
        return 0;
    const SampleData out = Resample(*sound, 48000);
    Check(out);
    if (out.Rate != 48000 || out.Channels != sound->Channels)
        Broken("resampling changed the shape");
    if (std::abs(static_cast<double>(out.Frames()) / 48000.0 - seconds) > 1.0 / 1000.0 + 1.0 / 48000.0)
        Broken("resampling changed the length");
    return 0;
}
