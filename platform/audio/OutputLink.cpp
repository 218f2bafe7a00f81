/*
 * Keeps a mixer in step with the audio state: bank changes start and end sample loads, and changes
 * to instances and buses become posted commands. Samples are counted per bank in samples_, and
 * Poll, called each frame, hands finished loads to the instances already playing. A sample nobody
 * names any more moves to retired_, where it is held until the mixer has applied its Forget.
 * Instance ids serve as voice ids, and layer indices are the same on both sides.
 */
#include "platform/audio/OutputLink.h"

#include <set>

#include "platform/engine/Log.h"

namespace Platform::Audio {
namespace {

// A set, so a sample used by several layers of a bank counts once for that bank. Loading and
// unloading both go through here, which keeps the counts balanced.
std::set<std::string, std::less<>> SamplesOf(const BankDef& bank) {
    std::set<std::string, std::less<>> out;
    for (const EventDef& e : bank.Events)
        for (const LayerDef& layer : e.Layers)
            out.insert(layer.Sample);
    return out;
}

}  // namespace

OutputLink::OutputLink(AudioState& state, std::shared_ptr<Mixer> mixer)
    : state_(state), mixer_(std::move(mixer)) {
    // Banks come first, so that their sample loads are under way before the voices start; the data
    // itself reaches those voices through Poll.
    for (const auto& bank : state_.Banks())
        BankLoaded(*bank.Def);
    for (const auto& [id, instance] : state_.Instances())
        if (instance.State != PlaybackState::Stopped)
            Started(instance);
}

OutputLink::~OutputLink() {
    MixCommand all;
    all.What = MixCommand::Kind::StopAll;
    mixer_->Post(std::move(all));
    for (auto& [address, entry] : samples_)
        if (entry.Load.IsValid())
            entry.Load.Release();
}

void OutputLink::BankLoaded(const BankDef& bank) {
    for (const std::string& address : SamplesOf(bank)) {
        auto [it, added] = samples_.try_emplace(address);
        // Only the step from 0 to 1 starts a load; a second bank naming the sample just raises the
        // count to 2.
        if (++it->second.Banks == 1 && !it->second.Data)
            it->second.Load = Content::LoadText(address);
    }
}

void OutputLink::BankUnloaded(const BankDef& bank) {
    for (const std::string& address : SamplesOf(bank)) {
        auto it = samples_.find(address);
        // While another bank still names the sample, only the count goes down.
        if (it == samples_.end() || --it->second.Banks > 0)
            continue;
        if (it->second.Load.IsValid())
            it->second.Load.Release();
        if (it->second.Data) {
            MixCommand forget;
            forget.What = MixCommand::Kind::Forget;
            forget.Layers[0].Sample = it->second.Data;
            mixer_->Post(std::move(forget));
            // The count is read after the Forget is posted, so it includes it: if the Forget is
            // command 12, the sample is kept until 12 commands are applied. This reference also
            // keeps the render thread from dropping the last one and freeing the data there.
            retired_.emplace_back(mixer_->Posted(), std::move(it->second.Data));
        }
        samples_.erase(it);
    }
}

void OutputLink::Gains(const AudioState::Instance& instance, MixCommand& command) const {
    const EventDef& def = *instance.Def;
    command.LayerCount = def.Layers.size();
    for (std::size_t i = 0; i < def.Layers.size() && i < kMaxLayers; ++i) {
        const LayerDef& layer = def.Layers[i];
        // A layer not heard now is sent with gain 0 rather than left out, so it runs along with
        // the timeline and a later parameter change can bring it in at the right place.
        command.Layers[i].Gain = layer.HeardAt(instance.Parameters) ? layer.Volume : 0.0f;
    }
}

void OutputLink::Started(const AudioState::Instance& instance) {
    const EventDef& def = *instance.Def;
    if (def.Layers.empty())
        return;  // nothing to hear
    MixCommand play;
    play.What = MixCommand::Kind::Play;
    play.Voice = instance.Id;
    // Must come before the loop, which relies on the LayerCount set here.
    Gains(instance, play);
    for (std::size_t i = 0; i < play.LayerCount; ++i) {
        const LayerDef& layer = def.Layers[i];
        if (auto it = samples_.find(layer.Sample); it != samples_.end())
            play.Layers[i].Sample = it->second.Data;
        play.Layers[i].Start = mixer_->FramesOf(layer.Start);
    }
    play.Length = mixer_->FramesOf(def.Length);
    play.Position = mixer_->FramesOf(instance.Position);
    play.Loop = def.Loop;
    // The first use of a bus posts its Bus command from in here, ahead of the Play, so the voice
    // finds its bus at the right volume.
    play.Bus = def.Bus.empty() ? -1 : BusIndex(def.Bus);
    mixer_->Post(std::move(play));
}

void OutputLink::Stopped(const AudioState::Instance& instance, double fadeSeconds) {
    if (instance.Def->Layers.empty())
        return;
    MixCommand stop;
    stop.What = MixCommand::Kind::Stop;
    stop.Voice = instance.Id;
    // At least one frame, because the mixer takes 0 as a cut without a fade. A stop with 0 seconds
    // gets 240 frames at a rate of 48000.
    stop.FadeFrames =
        std::max<std::int64_t>(1, mixer_->FramesOf(std::max(fadeSeconds, Mixer::kDeclickSeconds)));
    mixer_->Post(std::move(stop));
}

void OutputLink::ParametersChanged(const AudioState::Instance& instance) {
    if (instance.Def->Layers.empty() || instance.State == PlaybackState::Stopped)
        return;
    MixCommand gains;
    gains.What = MixCommand::Kind::Gains;
    gains.Voice = instance.Id;
    Gains(instance, gains);
    mixer_->Post(std::move(gains));
}

int OutputLink::BusIndex(std::string_view path) {
    if (auto it = buses_.find(path); it != buses_.end())
        return it->second;
    // Indices run 0, 1, 2 in order of first use and entries are not removed, so an index stays
    // good for as long as the link lives.
    const int index = static_cast<int>(buses_.size());
    buses_.emplace(std::string(path), index);
    MixCommand bus;
    bus.What = MixCommand::Kind::Bus;
    bus.Index = static_cast<std::size_t>(index);
    bus.Volume = state_.BusVolume(path);
    bus.Snap = true;
    mixer_->Post(std::move(bus));
    return index;
}

void OutputLink::BusVolume(std::string_view path, float volume) {
    auto it = buses_.find(path);
    if (it == buses_.end())
        return;  // no event has played on it: it gets its volume when one does
    MixCommand bus;
    bus.What = MixCommand::Kind::Bus;
    bus.Index = static_cast<std::size_t>(it->second);
    // Sent without Snap, so the mixer glides to the new volume.
    bus.Volume = volume;
    mixer_->Post(std::move(bus));
}

void OutputLink::Arrived(const std::string& address, SampleEntry& entry) {
    std::string error;
    const std::shared_ptr<const std::string> bytes = entry.Load.Result();
    if (entry.Load.HasFailed() || !bytes) {
        Log::Error("Audio sample {} not loaded: {}", Log::OneLine(address), Log::OneLine(entry.Load.Error()));
    } else if (std::optional<SampleData> sound = DecodeWav(*bytes, error)) {
        // Brought to the mixer's rate here because a voice uses its timeline frame directly as an
        // index into the sample.
        entry.Data = std::make_shared<const SampleData>(Resample(*sound, mixer_->Rate()));
    } else {
        Log::Error("Audio sample {} not loaded: {}", Log::OneLine(address), Log::OneLine(error));
    }
    entry.Load.Release();
    if (!entry.Data)
        return;
    // Instances already playing hear it from where their timelines are.
    for (const auto& [id, instance] : state_.Instances()) {
        if (instance.State == PlaybackState::Stopped)
            continue;
        const auto& layers = instance.Def->Layers;
        // Goes through all layers, since one event may use the same sample in several.
        for (std::size_t i = 0; i < layers.size(); ++i) {
            if (layers[i].Sample != address)
                continue;
            MixCommand sample;
            sample.What = MixCommand::Kind::Sample;
            sample.Voice = id;
            sample.Index = i;
            sample.Layers[i].Sample = entry.Data;
            mixer_->Post(std::move(sample));
        }
    }
}

void OutputLink::Poll() {
    // Arrived changes entries but adds or removes none, so it can be called during this loop.
    for (auto& [address, entry] : samples_)
        if (entry.Load.IsValid() && entry.Load.IsDone())
            Arrived(address, entry);
    const std::uint64_t applied = mixer_->Applied();
    // Frees the retired samples whose Forget has been applied, on the main thread.
    std::erase_if(retired_, [applied](const auto& r) { return r.first <= applied; });
}

std::size_t OutputLink::SamplesLoading() const {
    std::size_t n = 0;
    for (const auto& [address, entry] : samples_)
        n += entry.Load.IsValid() ? 1 : 0;
    return n;
}

}  // namespace Platform::Audio
