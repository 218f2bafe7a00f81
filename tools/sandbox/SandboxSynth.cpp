/*
 * Builds sounds by adding into one mono float buffer: Note and Noise shape each frame and pass it
 * to Add, which alone decides what happens past the end. Levels may exceed 1 while sounds pile up;
 * Samples scales them when the result is read.
 */
#include "tools/sandbox/SandboxSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tools::Synth {

namespace {

constexpr double kAttack = 0.004;  // no note starts with a click

// Twelve semitones double the frequency: 69 gives 440 Hz, 81 gives 880 Hz.
double Frequency(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace

Track::Track(double seconds, bool loop)
    : samples_(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f), loop_(loop) {}

void Track::Add(std::size_t index, float value) {
    if (samples_.empty())
        return;
    // In a two-second loop (44100 frames), index 44200 lands on frame 100; a track that does not
    // loop drops it.
    if (index >= samples_.size()) {
        if (!loop_)
            return;
        index %= samples_.size();
    }
    samples_[index] += value;
}

void Track::Note(double at, int midi, double seconds, float level, float timbre) {
    const double f = Frequency(midi);
    const auto start = static_cast<std::size_t>(std::lround(at * kRate));
    const auto length = static_cast<std::size_t>(std::lround(seconds * kRate));
    // Decays to about 1 % over the note, then a short release to nothing.
    const double decay = 4.6 / seconds;
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / kAttack);
        // Reaches zero at the note's end, so cutting the tail makes no click.
        const double release = std::min(1.0, (seconds - t) / kAttack);
        const double envelope = attack * release * std::exp(-decay * t);
        const double phase = 2.0 * std::numbers::pi * f * t;
        const double wave =
            std::sin(phase) + timbre * (0.5 * std::sin(2.0 * phase) + 0.25 * std::sin(3.0 * phase));
        // The overtones add at most 0.75 * timbre to the sine, so the division keeps the wave
        // within -1..1 for timbre 0..1.
        Add(start + i, static_cast<float>(level * envelope * wave / (1.0 + 0.75 * timbre)));
    }
}

void Track::Noise(double at, double seconds, float level, float brightness, std::uint32_t seed) {
    const auto start = static_cast<std::size_t>(std::lround(at * kRate));
    const auto length = static_cast<std::size_t>(std::lround(seconds * kRate));
    const double keep = 0.05 + 0.9 * std::clamp(brightness, 0.0f, 1.0f);  // a one-pole low-pass
    double smooth = 0.0;
    // The same seed repeats the same noise; 0 counts as 1.
    std::uint32_t state = seed ? seed : 1;
    for (std::size_t i = 0; i < length; ++i) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits, mapped to -1..1; the low bits of such a generator repeat quickly.
        const double white = static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
        smooth += keep * (white - smooth);
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / kAttack) * std::exp(-6.0 * t / seconds);
        // Dividing by the root of keep makes up for loudness the low-pass removes.
        Add(start + i, static_cast<float>(level * envelope * smooth / std::sqrt(keep)));
    }
}

// Scales a copy, so the track can still be added to: a peak of 1.9 halves every sample, while one
// of 0.95 or less changes nothing.
std::vector<float> Track::Samples() const {
    float peak = 0.0f;
    for (float s : samples_)
        peak = std::max(peak, std::abs(s));
    std::vector<float> out = samples_;
    if (peak > 0.95f)
        for (float& s : out)
            s *= 0.95f / peak;
    return out;
}

double Track::Seconds() const {
    return static_cast<double>(samples_.size()) / kRate;
}

}  // namespace Tools::Synth
