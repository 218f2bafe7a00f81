/*
 * Keeps the audio system's tables of loaded banks, events, buses and playing instances, and moves
 * each playing instance along its timeline once a poll. Loading a bank fills the event and bus
 * tables, instances are then made from an event's path, and handles reach them by id. Each poll
 * runs Advance, then AdvanceInstance, then Report, which calls the game's timeline callback. That
 * callback may start, stop or free instances, so code that runs after it looks the instance up
 * again by id and compares its Epoch. Requests go to living recorders and, when an output is
 * attached, to its link; without one the timelines run just the same.
 */
#include "platform/audio/AudioState.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <fmt/format.h>

#include "platform/audio/OutputLink.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"

namespace Platform::Audio {
namespace {

// Frame times add up in doubles: three frames of 1/30 s must reach a beat at 0.1 s.
constexpr double kEpsilon = 1e-6;
// A frame far longer than any real one (a stalled test clock) must not flood the callback.
constexpr std::size_t kMaxNoticesPerFrame = 256;

// Process-wide, so a handle from another engine never names one of this engine's objects.
std::uint64_t NextId() {
    // Starts at 1 because CreateInstance and GetBus answer 0 for an unknown path.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty())
            out += ", ";
        out += p;
    }
    return out;
}

}  // namespace

AudioState::AudioState() {
    // The handler captures this, so the subscription must not outlive the object. The step is the
    // unscaled frame time.
    poll_ =
        MainThread::OnPoll().Subscribe([this] { Advance(Engine::Current().Clock().UnscaledDeltaTime()); });
}

AudioState::~AudioState() = default;

// The state owns the link and AudioOutput holds it only weakly. If the state goes first, the
// output's destructor finds nothing to lock and skips the detach. A second attach answers null,
// which AudioOutput reports as an output already open.
std::shared_ptr<OutputLink> AudioState::AttachOutput(std::shared_ptr<Mixer> mixer) {
    if (output_)
        return nullptr;
    output_ = std::make_shared<OutputLink>(*this, std::move(mixer));
    return output_;
}

void AudioState::DetachOutput() {
    output_.reset();
}

AudioState& AudioState::Current() {
    return EngineLocal<AudioState>();
}

// All checks come before the first change to the tables, so a refused bank leaves them as they
// were and id unwritten.
Result AudioState::LoadBank(std::string_view bytes, std::uint64_t* id) {
    BankParse parse = ParseBank(bytes);
    if (!parse.Bank) {
        Log::Error("Audio bank not loaded: {}", Log::OneLine(parse.Error));
        return Result::BadBank;
    }
    // Event entries and instances point into this definition, so it is const and shared: it must
    // neither move nor change while they exist.
    auto def = std::make_shared<const BankDef>(std::move(*parse.Bank));
    const std::string name = Log::OneLine(def->Name);
    for (const auto& b : banks_) {
        if (b.Def->Name == def->Name) {
            Log::Error("Audio bank not loaded: a bank named {} is already loaded", name);
            return Result::AlreadyLoaded;
        }
    }
    // An event path belongs to one loaded bank at a time. FindBank cannot answer null in the
    // message, because a bank's events leave the table together with it.
    for (const auto& e : def->Events) {
        if (auto it = events_.find(e.Path); it != events_.end()) {
            Log::Error("Audio bank {} not loaded: {} is already loaded from bank {}", name,
                       Log::OneLine(e.Path), Log::OneLine(FindBank(it->second.BankId)->Def->Name));
            return Result::AlreadyLoaded;
        }
    }
    if (!parse.UnknownMembers.empty())
        Log::Warning("Audio bank {}: ignored unknown members {}", name,
                     Log::OneLine(Join(parse.UnknownMembers)));

    const std::uint64_t bankId = NextId();
    for (const auto& e : def->Events)
        events_.emplace(e.Path, EventEntry{&e, bankId});
    // Banks may name the same bus. The first makes it with a new id, later ones only raise its
    // count, so its id and volume carry over.
    for (const auto& path : def->Buses) {
        auto [it, added] = buses_.try_emplace(path);
        if (added)
            it->second.Id = NextId();
        ++it->second.Banks;
    }
    banks_.push_back({bankId, def});
    if (id)
        *id = bankId;
    Log::Info("Loaded audio bank {}: {} events, {} buses", name, def->Events.size(), def->Buses.size());
    if (output_)
        output_->BankLoaded(*def);
    Record(AudioRecord::Kind::LoadBank, def->Name);
    return Result::Ok;
}

Result AudioState::UnloadBank(std::uint64_t id) {
    auto bank = std::find_if(banks_.begin(), banks_.end(), [&](const LoadedBank& b) { return b.Id == id; });
    if (bank == banks_.end())
        return Result::InvalidHandle;
    // This copy keeps the definition alive after the bank leaves the list; the loops below still
    // read it.
    const auto def = bank->Def;
    banks_.erase(bank);
    // The output must hear of the stops while the instances still exist, so this runs before they
    // are erased. The fade is 0, an immediate cut.
    if (output_)
        for (const auto& [instanceId, i] : instances_)
            if (i.BankId == id && i.State != PlaybackState::Stopped)
                output_->Stopped(i, 0.0);
    std::erase_if(instances_, [&](const auto& entry) { return entry.second.BankId == id; });
    for (const auto& e : def->Events)
        events_.erase(e.Path);
    // With two banks naming one bus, the first unload takes the count from 2 to 1 and the bus
    // stays; the second removes it, and handles with its id no longer find it.
    for (const auto& path : def->Buses) {
        auto it = buses_.find(path);
        if (it != buses_.end() && --it->second.Banks == 0) {
            buses_.erase(it);
            if (output_)
                output_->BusVolume(path, 1.0f);  // a bus made again starts at 1
        }
    }
    if (output_)
        output_->BankUnloaded(*def);
    Record(AudioRecord::Kind::UnloadBank, def->Name);
    return Result::Ok;
}

const AudioState::LoadedBank* AudioState::FindBank(std::uint64_t id) const {
    for (const auto& b : banks_)
        if (b.Id == id)
            return &b;
    return nullptr;
}

std::vector<std::string> AudioState::BankNames() const {
    std::vector<std::string> out;
    for (const auto& b : banks_)
        out.push_back(b.Def->Name);
    return out;
}

const AudioState::EventEntry* AudioState::FindEvent(std::string_view path) const {
    auto it = events_.find(path);
    return it == events_.end() ? nullptr : &it->second;
}

// Answers 0 for an unknown path, after a warning. The caller must start the instance and later
// release it, or it stays until its bank is unloaded.
std::uint64_t AudioState::CreateInstance(std::string_view path) {
    const EventEntry* entry = FindEvent(path);
    if (!entry) {
        WarnUnknown("event", path);
        return 0;
    }
    Instance i;
    i.Id = NextId();
    i.Bank = FindBank(entry->BankId)->Def;
    i.Def = entry->Def;
    i.BankId = entry->BankId;
    // Values stand in the same order as the definition's parameters; SetParameter relies on that
    // to find its slot.
    for (const auto& p : i.Def->Parameters)
        i.Parameters.push_back(p.Default);
    const auto id = i.Id;
    instances_.emplace(id, std::move(i));
    return id;
}

AudioState::Instance* AudioState::FindInstance(std::uint64_t id) {
    auto it = instances_.find(id);
    return it == instances_.end() ? nullptr : &it->second;
}

std::uint64_t AudioState::GetBus(std::string_view path) {
    auto it = buses_.find(path);
    if (it == buses_.end()) {
        WarnUnknown("bus", path);
        return 0;
    }
    return it->second.Id;
}

// An unknown bus answers full volume and, unlike GetBus, logs no warning.
float AudioState::BusVolume(std::string_view path) const {
    auto it = buses_.find(path);
    return it == buses_.end() ? 1.0f : it->second.Volume;
}

// Searches by id in a table keyed by path. The path is written only when the bus is found, and may
// be null when not wanted.
AudioState::BusEntry* AudioState::FindBus(std::uint64_t id, std::string* path) {
    for (auto& [p, bus] : buses_) {
        if (bus.Id == id) {
            if (path)
                *path = p;
            return &bus;
        }
    }
    return nullptr;
}

// Also restarts an instance that is playing or fading: it goes back to 0 and any fade is dropped.
void AudioState::Start(Instance& i) {
    Record(AudioRecord::Kind::Start, i.Def->Path);
    i.State = PlaybackState::Playing;
    i.Position = 0.0;
    // Makes the next step count time 0 as not yet reported, so a marker at 0 is heard.
    i.Fresh = true;
    i.FadeLeft = 0.0;
    // Tells a Report still delivering notices that its run is over, so the old run's remaining
    // notices are dropped.
    ++i.Epoch;
    if (output_)
        output_->Started(i);
}

void AudioState::Stop(Instance& i, StopMode mode) {
    if (mode == StopMode::Immediate) {
        Record(AudioRecord::Kind::StopImmediate, i.Def->Path);
        if (output_ && i.State != PlaybackState::Stopped)
            output_->Stopped(i, 0.0);
        i.State = PlaybackState::Stopped;
        ++i.Epoch;
        // May erase the instance, so i must not be used after this.
        FreeIfDone(i.Id);
        return;
    }
    Record(AudioRecord::Kind::StopFade, i.Def->Path);
    // A fade already under way is not lengthened by a second stop. Epoch stays as it is, so
    // timeline notices go on during the fade.
    if (i.State == PlaybackState::Playing) {
        i.State = PlaybackState::Stopping;
        i.FadeLeft = i.Def->FadeOut;
        if (output_)
            output_->Stopped(i, i.FadeLeft);
    }
}

// A playing instance lives on until it stops; a stopped one is freed here, which leaves i
// dangling.
void AudioState::Release(Instance& i) {
    Record(AudioRecord::Kind::Release, i.Def->Path);
    i.Released = true;
    FreeIfDone(i.Id);
}

void AudioState::SetParameter(Instance& i, const ParameterDef& def, float value) {
    value = std::clamp(value, def.Min, def.Max);
    // The slot comes from def's address, so def must be the element inside this instance's own
    // definition; a copy of it would give a meaningless index.
    i.Parameters[static_cast<std::size_t>(&def - i.Def->Parameters.data())] = value;
    Record(AudioRecord::Kind::Parameter, i.Def->Path, def.Name, value);
    if (output_)
        output_->ParametersChanged(i);
}

void AudioState::SetVolume(const std::string& path, BusEntry& bus, float volume) {
    // Only the lower end is limited: -0.5 becomes 0, while 1.5 stays 1.5.
    bus.Volume = std::max(volume, 0.0f);
    Record(AudioRecord::Kind::BusVolume, path, {}, bus.Volume);
    if (output_)
        output_->BusVolume(path, bus.Volume);
}

// Sets the state directly instead of calling Start and Release, so recorders get a single entry.
// Being released from the outset, the instance is freed when it ends.
void AudioState::PlayOneShot(std::string_view path, const glm::vec3& position) {
    const std::uint64_t id = CreateInstance(path);
    Instance* i = FindInstance(id);
    if (!i)
        return;
    Record(AudioRecord::Kind::OneShot, i->Def->Path, {}, 0.0f, position);
    i->Position3D = position;
    i->State = PlaybackState::Playing;
    i->Released = true;
    if (output_)
        output_->Started(*i);
}

void AudioState::WarnUnknown(std::string_view what, std::string_view path) {
    std::string key = fmt::format("{} {}", what, path);
    // Only the first lookup of a kind and path that fails is logged, so a game asking each frame
    // does not fill the log.
    if (warned_.insert(std::move(key)).second)
        Log::Warning("Audio {} not found: {}", what, Log::OneLine(std::string(path)));
}

void AudioState::Record(AudioRecord::Kind kind, std::string path, std::string name, float value,
                        const glm::vec3& position) {
    const AudioRecord record{kind, std::move(path), std::move(name), value, position};
    // Recorders are held weakly and never sign off here; those that have gone are dropped at the
    // next entry.
    std::erase_if(recorders_, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : recorders_)
        if (auto sink = weak.lock())
            sink->push_back(record);
}

// An instance goes only when it is both released and stopped, so whichever happens second frees
// it.
void AudioState::FreeIfDone(std::uint64_t id) {
    auto it = instances_.find(id);
    if (it != instances_.end() && it->second.Released && it->second.State == PlaybackState::Stopped)
        instances_.erase(it);
}

void AudioState::Advance(double dt) {
    if (output_)
        output_->Poll();
    // Ids are gathered first because callbacks may add or erase instances during the walk. One
    // started by a callback waits for the next poll, unless its id is already listed.
    std::vector<std::uint64_t> ids;
    ids.reserve(instances_.size());
    for (const auto& [id, i] : instances_)
        if (i.State != PlaybackState::Stopped)
            ids.push_back(id);
    for (auto id : ids)
        AdvanceInstance(id, dt);
}

void AudioState::AdvanceInstance(std::uint64_t id, double dt) {
    Instance* i = FindInstance(id);
    if (!i || i->State == PlaybackState::Stopped)
        return;
    const EventDef& def = *i->Def;
    double span = dt;
    bool fadeEnds = false;
    if (i->State == PlaybackState::Stopping) {
        // The last step is cut to what remains of the fade: with 0.02 s left and a 0.033 s frame,
        // the timeline moves 0.02 s and later notices stay unreported.
        if (i->FadeLeft <= dt + kEpsilon) {
            span = std::max(i->FadeLeft, 0.0);
            fadeEnds = true;
        } else {
            i->FadeLeft -= dt;
        }
    }
    const double from = i->Fresh ? -1.0 : i->Position;
    const double to = i->Position + span;
    const std::uint64_t epoch = i->Epoch;
    i->Fresh = false;
    bool ended = false;
    if (def.Loop && to >= def.Length - kEpsilon) {
        // Wraps: the rest of this pass, then the start of the next (a frame longer than a pass reports
        // one pass only).
        const double rest = std::fmod(std::max(to - def.Length, 0.0), def.Length);
        // With a length of 4, a position of 3.9 and a step of 0.3, the pass ends and rest is 0.2.
        // The position is stored before reporting, so a callback that restarts the instance keeps
        // its 0.
        i->Position = rest;
        if (!Report(id, epoch, from, def.Length) || !Report(id, epoch, -1.0, rest))
            return;
    } else {
        ended = !def.Loop && to >= def.Length - kEpsilon;
        i->Position = ended ? def.Length : to;
        if (!Report(id, epoch, from, i->Position))
            return;
    }
    if (fadeEnds || ended) {
        // Report answered true, so the instance still exists and is still in the same run.
        i = FindInstance(id);
        i->State = PlaybackState::Stopped;
        FreeIfDone(id);
    }
}

// Reports what lies after from and up to to; a negative from includes time 0. Answers false when
// the instance is gone, stopped or restarted, and the caller must then leave it alone.
bool AudioState::Report(std::uint64_t id, std::uint64_t epoch, double from, double to) {
    const Instance* i = FindInstance(id);
    if (!i || !i->Callback)
        return i != nullptr;
    const EventDef& def = *i->Def;
    // A loop's end is the next pass's start: nothing is reported at it.
    const double end = def.Loop ? def.Length - kEpsilon : def.Length + kEpsilon;
    auto after = [&](double t) { return from < 0.0 ? t >= 0.0 : t > from + kEpsilon; };
    auto inRange = [&](double t) { return after(t) && t <= to + kEpsilon && t < end; };

    std::vector<TimelineNotice> notices;
    if (Has(i->Mask, TimelineKind::Marker)) {
        for (const auto& m : def.Markers)
            if (inRange(m.Time))
                notices.push_back({TimelineKind::Marker, {m.Name, m.Time}, {}});
    }
    if (Has(i->Mask, TimelineKind::Beat)) {
        if (def.Tempo) {
            const TempoDef& t = *def.Tempo;
            const double period = 60.0 / t.Bpm;
            // Skips beats long past. At 120 beats a minute the period is 0.5; with a start of 0.25
            // and from at 1.0, k begins at 1 (0.75, already reported) and the next, 1.25, is the
            // first candidate.
            std::int64_t k =
                from < 0.0 ? 0
                           : std::max<std::int64_t>(0, static_cast<std::int64_t>((from - t.Start) / period));
            for (; notices.size() < kMaxNoticesPerFrame; ++k) {
                const double time = t.Start + static_cast<double>(k) * period;
                if (time > to + kEpsilon || time >= end)
                    break;
                if (!after(time))
                    continue;
                // Bars and beats count from 1: with four beats a bar, k = 5 is bar 2, beat 2.
                const auto bar = static_cast<int>(k / t.BeatsPerBar) + 1;
                const auto beat = static_cast<int>(k % t.BeatsPerBar) + 1;
                notices.push_back(
                    {TimelineKind::Beat, {}, {bar, beat, time, static_cast<float>(t.Bpm), t.BeatsPerBar}});
            }
        } else {
            for (const auto& b : def.Beats)
                if (inRange(b.Time))
                    notices.push_back({TimelineKind::Beat, {}, {b.Bar, b.Beat, b.Time, 0.0f, 0}});
        }
    }
    if (notices.size() > kMaxNoticesPerFrame)
        notices.resize(kMaxNoticesPerFrame);
    // Markers were added first and the sort is stable, so a marker comes before a beat at the same
    // time.
    std::stable_sort(notices.begin(), notices.end(), [](const TimelineNotice& a, const TimelineNotice& b) {
        const double ta = a.Kind == TimelineKind::Marker ? a.Marker.Position : a.Beat.Position;
        const double tb = b.Kind == TimelineKind::Marker ? b.Marker.Position : b.Beat.Position;
        return ta < tb;
    });

    for (const auto& notice : notices) {
        // The previous callback may have freed, stopped or restarted the instance, so it is
        // checked before each notice.
        i = FindInstance(id);
        if (!i || i->Epoch != epoch || i->State == PlaybackState::Stopped)
            return false;
        // A callback that removed itself silences the rest of the notices, but the instance plays
        // on.
        if (!i->Callback)
            return true;
        const TimelineCallback callback = i->Callback;  // the callback may replace itself
        // Copied because the callback may unload the bank, and the messages need the path
        // afterwards.
        const std::string path = i->Def->Path;
        Result answer = Result::Ok;
        Guarded([&] { return fmt::format("Audio timeline callback of {} failed", path); },
                [&] { answer = callback(notice.Kind, EventInstance(id), notice); });
        if (answer != Result::Ok)
            Log::Warning("Audio timeline callback of {} answered {}", path, ResultName(answer));
    }
    i = FindInstance(id);
    return i && i->Epoch == epoch && i->State != PlaybackState::Stopped;
}

}  // namespace Platform::Audio
