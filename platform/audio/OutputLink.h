#pragma once
// What ties an engine's audio state to a mixer while an AudioOutput is open: it loads the samples the
// loaded banks name, and turns what happens to event instances and buses into mixer commands. Not for
// game code: use AudioOutput.h. Main thread only.
//
// Samples. Each sample address is loaded once, through the content (as a text asset: the file's bytes),
// when the first loaded bank naming it loads or the output opens, decoded and resampled to the mixer's
// rate; the content handle is given back at once. A sample that cannot be loaded or decoded is named
// in one error line and its layers stay silent. An instance started before its sample is there plays
// without it, and the sample joins in where the timeline is when it arrives. A sample is let go when the
// last loaded bank naming it unloads, once the mixer has taken the Forget for it.
//
// Buses. Each bus path an event plays on gets a mixer bus the first time, at the bus's volume (1 while
// no loaded bank lists it); volume changes follow.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/audio/AudioState.h"
#include "platform/audio/Mixer.h"
#include "platform/content/Content.h"

namespace Platform::Audio {

class OutputLink {
public:
    // Loads the samples of the banks already loaded and makes the instances already playing heard, from
    // where their timelines are.
    OutputLink(AudioState& state, std::shared_ptr<Mixer> mixer);
    // Silences every voice and gives back the samples still loading.
    ~OutputLink();
    OutputLink(const OutputLink&) = delete;
    OutputLink& operator=(const OutputLink&) = delete;

    AudioState& State() { return state_; }
    const std::shared_ptr<Mixer>& GetMixer() const { return mixer_; }

    void BankLoaded(const BankDef& bank);
    // After the bank's instances and buses are gone.
    void BankUnloaded(const BankDef& bank);
    void Started(const AudioState::Instance& instance);
    // fadeSeconds 0: at once (with the mixer's short de-click fade).
    void Stopped(const AudioState::Instance& instance, double fadeSeconds);
    void ParametersChanged(const AudioState::Instance& instance);
    void BusVolume(std::string_view path, float volume);
    // Each frame: samples that arrived, samples the mixer no longer holds.
    void Poll();

    std::size_t SamplesLoading() const;

private:
    struct SampleEntry {
        ContentHandle<std::string> Load;  // valid while it loads
        std::shared_ptr<const SampleData> Data;
        int Banks = 0;  // loaded banks naming it
    };

    void Arrived(const std::string& address, SampleEntry& entry);
    int BusIndex(std::string_view path);
    void Gains(const AudioState::Instance& instance, MixCommand& command) const;

    AudioState& state_;
    std::shared_ptr<Mixer> mixer_;
    std::map<std::string, SampleEntry, std::less<>> samples_;
    std::map<std::string, int, std::less<>> buses_;
    // Samples let go, each until the mixer has applied the commands posted up to its count.
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const SampleData>>> retired_;
};

}  // namespace Platform::Audio
