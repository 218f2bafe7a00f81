#pragma once
// The audio middleware: banks of events and buses, event instances with parameters and timeline
// notifications, one-shots, bus volumes and a listener. Headless by default: nothing sounds, but every
// instance keeps its playback state and timeline position, so beats, markers, fade-outs and natural ends
// happen when they would, and an AudioRecorder (AudioRecorder.h) keeps what the game asked for, for
// tests. While an AudioOutput is open (AudioOutput.h), the same instances are heard: their events'
// layers of samples, at their buses' volumes, with the layers their parameters choose, faded as they
// stop. Nothing below changes with it.
//
//   Bank music;
//   AudioSystem::LoadBankMemory(bytes, &music);            // our bank format, see BankFormat.h
//   Bus musicBus = AudioSystem::GetBus("bus:/MUSIC");
//   musicBus.SetVolume(0.8f);
//   EventInstance world = AudioSystem::CreateInstance("event:/MUSIC/WORLD 1");
//   world.SetUserData(&timelineInfo);                      // handed back to the callback
//   world.SetCallback([](TimelineKind kind, EventInstance self, const TimelineNotice& n) {
//       std::any data;
//       if (self.GetUserData(&data) != Result::Ok) return Result::Ok;
//       auto* info = std::any_cast<TimelineInfo*>(data);
//       if (kind == TimelineKind::Beat) info->currentMusicBar = n.Beat.Bar;
//       return Result::Ok;
//   }, TimelineKind::Beat | TimelineKind::Marker);
//   world.SetParameterByName("MusicControl", 1.0f);
//   world.Start();
//   ...
//   world.Stop(StopMode::AllowFadeOut);
//   world.Release();
//   AudioSystem::PlayOneShot("event:/SFX/UI/Generic Click", Vector3::zero);
//
// Playback clock. The playback advances once a frame, at step 2 (MainThread::OnPoll), by the frame's
// unscaled delta: a real mixer runs on the sound device's clock, which pausing or slowing the game
// (Time::SetTimeScale) does not touch. On the manual clock a test therefore sees a beat in the frame
// whose unscaled time passes it. An instance started during frame N first advances in frame N+1, and a
// beat or marker at 0 s is reported in that frame. A notification at time t is reported in the frame
// that moves the position from before t to t or past it. A looping event reports each pass again; a
// frame longer than a whole pass reports at most one pass, and no frame reports more than 256
// notifications to one instance (a stalled clock must not flood the game). A one-shot ends at its
// length; a looping one-shot plays until its bank is unloaded.
//
// Threads. A real middleware mixes, and calls timeline callbacks, on a thread of its own. Ours mixes on
// the sound device's thread only what AudioOutput hands it; the timelines advance inside the frame loop
// and call back on the main thread, between the posted callbacks and the fixed steps. Game code must still be
// written for the general case: a timeline callback touches only the record it was handed through the user
// data (nothing else reads that record while it plays), takes no lock and calls no other game code. It may
// call back into its own instance (read the user data, stop, release); a stop or a restart from inside a
// callback ends that frame's notifications for the instance. Every other call is main thread only.
//
// Failures never throw. Calls answer a Result; an event or bus path that no loaded bank defines gives an
// invalid handle and logs one warning per path for the life of the engine; calls on an invalid handle do
// nothing. A bank that cannot be read is logged in one error line and nothing of it is loaded.
//
// Volumes set before a bank that lists the bus is loaded cannot reach it: GetBus answers an invalid
// handle until then. Callers keep the wanted volumes and apply them once the bus is obtained.
//
// Not supported: 3D attenuation and panning, snapshots, bus pause or mute, nested buses, event
// properties other than the parameters and their layers, sample data inside a bank (a bank names its
// samples in the content; see BankFormat.h).
//
// Each engine has its own audio state (Platform::EngineLocal), so a test's fresh engine starts without
// banks; handles from another engine read as invalid.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioTypes.h"
#include "platform/audio/Bank.h"
#include "platform/audio/Bus.h"
#include "platform/audio/EventInstance.h"

namespace Platform::Audio {

struct AudioSystem {
    // Loads a bank from its bytes. On failure nothing of the bank is loaded, one error line says why,
    // and *bank (when given) is left invalid. A bank whose name or one of whose event paths is already
    // loaded answers AlreadyLoaded.
    static Result LoadBankMemory(std::string_view bytes, Bank* bank = nullptr);
    // Loaded banks' names in load order.
    static std::vector<std::string> LoadedBanks();

    // A new stopped instance of the event; invalid (and a warning, once per path) when no loaded bank
    // defines the path.
    static EventInstance CreateInstance(std::string_view path);
    static bool HasEvent(std::string_view path);

    // The bus; invalid (and a warning, once per path) when no loaded bank lists it.
    static Bus GetBus(std::string_view path);

    // Creates, places, starts and releases one instance: fire and forget. An unknown path plays nothing
    // (warned once, as CreateInstance).
    static void PlayOneShot(std::string_view path, const glm::vec3& position);

    // Where the enabled AudioListener is (the origin while there is none).
    static glm::vec3 ListenerPosition();
    static bool HasListener();

    // Instances not yet freed (released instances that still play included): tests look for leaks.
    static std::size_t InstanceCount();
};

}  // namespace Platform::Audio
