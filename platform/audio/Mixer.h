#pragma once
// The mixer behind an AudioOutput: voices (one per playing event instance) made of layers of samples,
// summed through bus gains into stereo floats. Not for game code: the audio system drives it (see
// AudioOutput.h).
//
//   Mixer mixer(48000);
//   MixCommand play;                          // main thread: what the audio system decided
//   play.What = MixCommand::Kind::Play; ...
//   mixer.Post(std::move(play));
//   mixer.Render(buffer, frames);             // the sound device's thread: the next frames
//
// Threads. Post (and Posted, Applied) run on the main thread, Render on the sound device's thread (or
// on the main thread when there is no device). The two share only the queue of posted commands, under a
// mutex held for a push or a swap, and the count of applied commands (atomic). Render takes the queue
// only when the mutex is free, so the device never waits on the main thread: commands then wait for the
// next block. Everything else (the voices, the bus gains) belongs to Render's thread alone.
//
// Render never allocates once its buses have grown to their number, and never frees sample data: the
// audio system holds every sample a voice may play, and before it lets one go it posts Forget and waits
// until Applied shows that the mixer has taken it.
//
// Timing. A voice's timeline advances one frame per mixed frame from the block in which its Play is
// taken. A fade-out of n frames ends at silence after exactly n frames (the audio system stops an
// instance at once with a fade of kDeclickSeconds, so that it does not click). Gains of layers and buses move
// to a new value over kRampSeconds (a volume slider, a parameter switching layers) except at a voice's start,
// which begins at its gains. Output samples are clamped to -1..1.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/BankFormat.h"
#include "platform/audio/Wav.h"

namespace Platform::Audio {

struct MixLayer {
    std::shared_ptr<const SampleData> Sample;  // none while it loads (the layer is silent)
    std::int64_t Start = 0;                    // timeline frame at which the sample begins
    float Gain = 1.0f;
};

struct MixCommand {
    enum class Kind {
        Play,     // starts Voice (again from Position, when it plays already)
        Stop,     // fades Voice out over FadeFrames (a shorter fade under way is kept); 0: at once
        Gains,    // new gains for Voice's layers (Layers[i].Gain)
        Sample,   // Voice's layer Index has its sample now (Layers[Index].Sample)
        Bus,      // bus Index's volume; Snap sets it at once
        Forget,   // no voice plays Layers[0].Sample any more (it is about to be freed)
        StopAll,  // every voice, at once
    };
    Kind What = Kind::Play;
    std::uint64_t Voice = 0;
    std::array<MixLayer, kMaxLayers> Layers{};
    std::size_t LayerCount = 0;
    std::int64_t Length = 0;    // Play: the timeline's length in frames
    std::int64_t Position = 0;  // Play: where it starts
    bool Loop = false;
    int Bus = -1;  // Play: the voice's bus, -1 for none
    std::int64_t FadeFrames = 0;
    std::size_t Index = 0;
    float Volume = 1.0f;
    bool Snap = false;
};

class Mixer {
public:
    static constexpr double kRampSeconds = 0.01;
    static constexpr double kDeclickSeconds = 0.005;
    // More voices than this: the oldest one that does not loop gives way (the oldest loop when all do).
    static constexpr std::size_t kMaxVoices = 64;

    explicit Mixer(int rate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int Rate() const { return rate_; }
    std::int64_t FramesOf(double seconds) const;

    // Main thread.
    void Post(MixCommand command);
    // Commands posted so far, and those Render has taken (never more than posted).
    std::uint64_t Posted() const;
    std::uint64_t Applied() const { return applied_.load(std::memory_order_acquire); }

    // The render thread: fills frames stereo frames (2 floats each) at out.
    void Render(float* out, std::size_t frames);

private:
    struct Gain {
        float Value = 1.0f, Target = 1.0f;
        float Next(float step);
    };
    struct Layer {
        std::shared_ptr<const SampleData> Sample;
        std::int64_t Start = 0;
        Gain Level;
    };
    struct Voice {
        std::uint64_t Id = 0;
        std::array<Layer, kMaxLayers> Layers{};
        std::size_t LayerCount = 0;
        std::int64_t Length = 0, Position = 0;
        bool Loop = false;
        int Bus = -1;
        std::int64_t FadeLeft = -1, FadeTotal = 0;  // FadeLeft < 0: not fading
    };

    void Apply(MixCommand& command);
    Voice* Find(std::uint64_t id);
    // Adds one voice's next frames to out; false when the voice has ended.
    bool MixVoice(Voice& voice, float* out, std::size_t frames);

    const int rate_;
    const float step_;  // a gain's largest move per frame

    // Shared with the main thread.
    mutable std::mutex mutex_;
    std::vector<MixCommand> posted_;
    std::uint64_t postedCount_ = 0;
    std::atomic<std::uint64_t> applied_{0};

    // Render's own.
    std::vector<MixCommand> taking_;
    std::vector<Voice> voices_;
    std::vector<Gain> buses_;
    static constexpr std::size_t kChunk = 256;
    std::vector<std::array<float, kChunk>> busChunk_;  // each bus's gain for every frame of a chunk
};

}  // namespace Platform::Audio
