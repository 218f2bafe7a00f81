#pragma once
// The sandbox's sounds, synthesised at start: plucked notes, noise bursts and looping arpeggios, mono at
// kRate frames a second. A loop's tails wrap round to its start, so it repeats without a seam.
#include <cstdint>
#include <vector>

namespace Tools::Synth {

inline constexpr int kRate = 22050;

class Track {
public:
    // A track of this many seconds; a looping one wraps what is written past its end.
    Track(double seconds, bool loop);

    // A note (MIDI number; 69 is A 440) at a time, for a time, decaying from level; timbre 0 is a
    // sine, 1 adds the octave and the fifth above.
    void Note(double at, int midi, double seconds, float level, float timbre = 0.3f);
    // A burst of noise, its highs cut the more the lower brightness (0..1) is.
    void Noise(double at, double seconds, float level, float brightness, std::uint32_t seed);

    // The samples, scaled down if anything would clip.
    std::vector<float> Samples() const;
    double Seconds() const;

private:
    void Add(std::size_t index, float value);
    std::vector<float> samples_;
    bool loop_;
};

}  // namespace Tools::Synth
