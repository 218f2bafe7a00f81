/*
 * Turns the commands posted by the main thread into blocks of stereo floats. Render swaps the
 * queue out under the mutex, applies its commands in posting order and only then mixes, so a block
 * hears each command taken from its first frame. Mixing goes chunk by chunk: the bus gains of a
 * chunk are worked out once, then MixVoice adds each voice to the output through them. Voices that
 * end are dropped along the way, and the sum is clamped last.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Platform::Audio {

float Mixer::Gain::Next(float step) {
    if (Value < Target)
        Value = std::min(Value + step, Target);
    else if (Value > Target)
        Value = std::max(Value - step, Target);
    return Value;
}

Mixer::Mixer(int rate) : rate_(rate), step_(static_cast<float>(1.0 / (kRampSeconds * rate))) {
    // Room for the full number of voices up front, so that adding one in Apply does not reallocate
    // on the render thread.
    voices_.reserve(kMaxVoices);
    posted_.reserve(64);
    taking_.reserve(64);
}

// Negative times count as 0; 0.005 s at a rate of 48000 gives 240 frames.
std::int64_t Mixer::FramesOf(double seconds) const {
    return std::llround(std::max(seconds, 0.0) * rate_);
}

void Mixer::Post(MixCommand command) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(command));
    // Counted under the same lock as the push, so the count Render reads with its swap covers
    // exactly the commands it took.
    ++postedCount_;
}

std::uint64_t Mixer::Posted() const {
    std::lock_guard lock(mutex_);
    return postedCount_;
}

// The pointer holds only until voices_ next gains or loses an element.
Mixer::Voice* Mixer::Find(std::uint64_t id) {
    for (Voice& v : voices_)
        if (v.Id == id)
            return &v;
    return nullptr;
}

void Mixer::Apply(MixCommand& c) {
    switch (c.What) {
        case MixCommand::Kind::Play: {
            Voice* v = Find(c.Voice);
            if (!v) {
                if (voices_.size() >= kMaxVoices) {
                    // The oldest sound that ends by itself gives way; a loop (the music) only when all loop.
                    auto oldest =
                        std::find_if(voices_.begin(), voices_.end(), [](const Voice& o) { return !o.Loop; });
                    voices_.erase(oldest != voices_.end() ? oldest : voices_.begin());
                }
                voices_.emplace_back();
                v = &voices_.back();
            }
            v->Id = c.Voice;
            v->LayerCount = std::min(c.LayerCount, kMaxLayers);
            // Runs over all kMaxLayers, so a voice restarted with fewer layers lets go of the
            // samples of its old ones.
            for (std::size_t i = 0; i < kMaxLayers; ++i) {
                Layer& layer = v->Layers[i];
                if (i < v->LayerCount) {
                    layer.Sample = std::move(c.Layers[i].Sample);
                    layer.Start = c.Layers[i].Start;
                    layer.Level.Value = layer.Level.Target = c.Layers[i].Gain;
                } else {
                    layer = Layer{};
                }
            }
            v->Length = std::max<std::int64_t>(c.Length, 0);
            // An empty timeline cannot loop; without this the modulo below would divide by zero. A
            // start at 250 in a loop of 100 frames becomes 50.
            v->Loop = c.Loop && v->Length > 0;
            v->Position = std::max<std::int64_t>(c.Position, 0);
            if (v->Loop)
                v->Position %= v->Length;
            v->Bus = c.Bus;
            // A restart cancels a fade still under way.
            v->FadeLeft = -1;
            v->FadeTotal = 0;
            break;
        }
        case MixCommand::Kind::Stop: {
            Voice* v = Find(c.Voice);
            if (!v)
                break;
            if (c.FadeFrames <= 0) {
                voices_.erase(voices_.begin() + (v - voices_.data()));
                break;
            }
            if (v->FadeLeft >= 0 && v->FadeLeft <= c.FadeFrames)
                break;  // a shorter fade is under way
            // From the gain the voice has now, so a second, shorter stop does not jump up.
            const double now = v->FadeLeft >= 0 ? static_cast<double>(v->FadeLeft) / v->FadeTotal : 1.0;
            // With 500 of 1000 frames left the gain is 0.5; a stop over 240 frames then sets 240
            // left of a total of 480, which again starts at 0.5. The gain cannot be 0 here, as a
            // voice with no fade frames left took the break above.
            v->FadeLeft = c.FadeFrames;
            v->FadeTotal = std::max<std::int64_t>(1, std::llround(static_cast<double>(c.FadeFrames) / now));
            break;
        }
        case MixCommand::Kind::Gains:
            if (Voice* v = Find(c.Voice))
                for (std::size_t i = 0; i < v->LayerCount; ++i)
                    v->Layers[i].Level.Target = c.Layers[i].Gain;
            break;
        case MixCommand::Kind::Sample:
            // Ignored when the voice has already ended.
            if (Voice* v = Find(c.Voice); v && c.Index < v->LayerCount)
                v->Layers[c.Index].Sample = std::move(c.Layers[c.Index].Sample);
            break;
        case MixCommand::Kind::Bus:
            // Both vectors grow together because Render and MixVoice use one index for the two.
            if (c.Index >= buses_.size()) {
                buses_.resize(c.Index + 1);
                busChunk_.resize(c.Index + 1);
            }
            buses_[c.Index].Target = c.Volume;
            if (c.Snap)
                buses_[c.Index].Value = c.Volume;
            break;
        // Samples are matched by pointer; the layer stays in its voice and is silent from here on.
        case MixCommand::Kind::Forget:
            for (Voice& v : voices_)
                for (std::size_t i = 0; i < v.LayerCount; ++i)
                    if (v.Layers[i].Sample == c.Layers[0].Sample)
                        v.Layers[i].Sample.reset();
            break;
        case MixCommand::Kind::StopAll:
            voices_.clear();
            break;
    }
}

bool Mixer::MixVoice(Voice& v, float* out, std::size_t frames) {
    const float* bus = v.Bus >= 0 && static_cast<std::size_t>(v.Bus) < buses_.size()
                           ? busChunk_[static_cast<std::size_t>(v.Bus)].data()
                           : nullptr;
    for (std::size_t i = 0; i < frames; ++i) {
        // Tested before a frame is mixed, so a voice that ends exactly with a chunk is dropped on
        // the next call.
        if (v.Position >= v.Length) {
            if (!v.Loop)
                return false;
            v.Position = 0;
        }
        float gain = bus ? bus[i] : 1.0f;
        if (v.FadeLeft >= 0) {
            // A fresh fade of 4 frames plays at 4/4, 3/4, 2/4 and 1/4, and the voice ends here on
            // the fifth.
            if (v.FadeLeft == 0)
                return false;
            gain *= static_cast<float>(static_cast<double>(v.FadeLeft) / static_cast<double>(v.FadeTotal));
            --v.FadeLeft;
        }
        float left = 0.0f, right = 0.0f;
        for (std::size_t l = 0; l < v.LayerCount; ++l) {
            Layer& layer = v.Layers[l];
            // Moves on even while the layer has no sample or is outside it, so its gain is up to
            // date when it becomes audible.
            const float level = layer.Level.Next(step_);
            if (!layer.Sample)
                continue;
            // A layer starting at frame 100 plays its own frame 30 when the timeline is at 130.
            const std::int64_t at = v.Position - layer.Start;
            const SampleData& s = *layer.Sample;
            if (at < 0 || static_cast<std::size_t>(at) >= s.Frames())
                continue;
            const auto index = static_cast<std::size_t>(at);
            if (s.Channels == 1) {
                const float x = s.Samples[index] * level;
                left += x;
                right += x;
            } else {
                left += s.Samples[2 * index] * level;
                right += s.Samples[2 * index + 1] * level;
            }
        }
        out[2 * i] += left * gain;
        out[2 * i + 1] += right * gain;
        ++v.Position;
    }
    return true;
}

void Mixer::Render(float* out, std::size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    std::uint64_t taken = 0;
    bool took = false;
    if (std::unique_lock lock(mutex_, std::try_to_lock); lock.owns_lock()) {
        // taking_ is empty here, so the main thread gets back an empty queue that keeps its
        // capacity.
        taking_.swap(posted_);
        taken = postedCount_;
        took = true;
    }
    for (MixCommand& c : taking_)
        Apply(c);
    taking_.clear();
    // Published only after the commands are applied and destroyed: a main thread that reads this
    // count knows that they no longer hold a sample.
    if (took)
        applied_.store(taken, std::memory_order_release);

    // 1000 frames are mixed as 256, 256, 256 and 232.
    for (std::size_t start = 0; start < frames; start += kChunk) {
        const std::size_t n = std::min(kChunk, frames - start);
        for (std::size_t b = 0; b < buses_.size(); ++b)
            for (std::size_t i = 0; i < n; ++i)
                busChunk_[b][i] = buses_[b].Next(step_);
        float* chunk = out + 2 * start;
        // Ended voices are dropped in place, keeping the others in start order (the oldest gives way).
        std::size_t kept = 0;
        for (std::size_t v = 0; v < voices_.size(); ++v) {
            if (!MixVoice(voices_[v], chunk, n))
                continue;
            if (kept != v)
                voices_[kept] = std::move(voices_[v]);
            ++kept;
        }
        voices_.resize(kept);
    }
    for (std::size_t i = 0; i < 2 * frames; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace Platform::Audio
