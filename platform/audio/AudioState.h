#pragma once
// The audio state of one engine (an EngineLocal), behind the AudioSystem facade and the handles. Not for
// game code: use AudioSystem.h.
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioRecorder.h"
#include "platform/audio/BankFormat.h"
#include "platform/audio/EventInstance.h"
#include "platform/engine/Event.h"

namespace Platform::Audio {

class Mixer;
class OutputLink;

class AudioState {
public:
    AudioState();
    ~AudioState();
    AudioState(const AudioState&) = delete;
    AudioState& operator=(const AudioState&) = delete;

    // The current engine's state.
    static AudioState& Current();

    struct LoadedBank {
        std::uint64_t Id;
        std::shared_ptr<const BankDef> Def;
    };
    struct EventEntry {
        const EventDef* Def;
        std::uint64_t BankId;
    };
    struct BusEntry {
        std::uint64_t Id;
        float Volume = 1.0f;
        int Banks = 0;  // loaded banks listing it
    };
    struct Instance {
        std::uint64_t Id = 0;
        std::shared_ptr<const BankDef> Bank;  // keeps Def alive
        const EventDef* Def = nullptr;
        std::uint64_t BankId = 0;
        PlaybackState State = PlaybackState::Stopped;
        double Position = 0.0;
        bool Fresh = true;  // started and not yet advanced: a notification at 0 is still due
        double FadeLeft = 0.0;
        bool Released = false;
        std::uint64_t Epoch = 0;  // changes on every start and immediate stop
        std::vector<float> Parameters;
        std::any UserData;
        TimelineCallback Callback;
        TimelineKind Mask = TimelineKind::All;
        glm::vec3 Position3D{0.0f};
    };

    Result LoadBank(std::string_view bytes, std::uint64_t* id);
    Result UnloadBank(std::uint64_t id);
    const LoadedBank* FindBank(std::uint64_t id) const;
    std::vector<std::string> BankNames() const;
    const std::vector<LoadedBank>& Banks() const { return banks_; }

    const EventEntry* FindEvent(std::string_view path) const;
    std::uint64_t CreateInstance(std::string_view path);
    Instance* FindInstance(std::uint64_t id);
    std::size_t InstanceCount() const { return instances_.size(); }
    const std::map<std::uint64_t, Instance>& Instances() const { return instances_; }

    std::uint64_t GetBus(std::string_view path);
    // The bus entry of a handle id and its path, or nullptr.
    BusEntry* FindBus(std::uint64_t id, std::string* path = nullptr);
    // The volume of the bus at path; 1 while no loaded bank lists it.
    float BusVolume(std::string_view path) const;

    // Instance operations behind EventInstance.
    void Start(Instance& i);
    void Stop(Instance& i, StopMode mode);
    void Release(Instance& i);
    void SetParameter(Instance& i, const ParameterDef& def, float value);
    void SetVolume(const std::string& path, BusEntry& bus, float volume);
    void PlayOneShot(std::string_view path, const glm::vec3& position);

    // Warns once per path for the life of the state.
    void WarnUnknown(std::string_view what, std::string_view path);

    void Record(AudioRecord::Kind kind, std::string path, std::string name = {}, float value = 0.0f,
                const glm::vec3& position = glm::vec3(0.0f));
    void AddRecorder(const std::shared_ptr<std::vector<AudioRecord>>& sink) { recorders_.push_back(sink); }

    // What is heard: the link to the mixer of an open output, or none (headless). Attach answers none
    // when an output is attached already.
    std::shared_ptr<OutputLink> AttachOutput(std::shared_ptr<Mixer> mixer);
    void DetachOutput();
    OutputLink* Output() const { return output_.get(); }

    // Listener, kept by AudioListener.
    int listeners = 0;
    glm::vec3 listenerPosition{0.0f};

private:
    void Advance(double dt);
    void AdvanceInstance(std::uint64_t id, double dt);
    // Reports the notifications in (from, to] (from < 0: [0, to]); false when the instance went away or
    // was restarted or stopped from inside a callback.
    bool Report(std::uint64_t id, std::uint64_t epoch, double from, double to);
    void FreeIfDone(std::uint64_t id);

    std::vector<LoadedBank> banks_;
    std::map<std::string, EventEntry, std::less<>> events_;
    std::map<std::string, BusEntry, std::less<>> buses_;
    std::map<std::uint64_t, Instance> instances_;  // by id: creation order
    std::set<std::string, std::less<>> warned_;
    std::vector<std::weak_ptr<std::vector<AudioRecord>>> recorders_;
    Subscription poll_;
    // Last, so that it goes first: it reads the state while it lets go.
    std::shared_ptr<OutputLink> output_;
};

}  // namespace Platform::Audio
