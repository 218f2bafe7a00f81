/*
 * Checks buses, one-shots, the recorder and the listener through the static AudioSystem calls,
 * with banks given as JSON text. An EngineScope comes first in each test, because those calls act
 * on the current engine and banks and instances belong to that engine. A test then gets handles by
 * path and moves time forward by stepping the engine in fixed frames. Results are read back
 * through the handles, from captured log lines, or from the lines an AudioRecorder collected.
 */
#include "platform/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioRecorder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"

using namespace Platform;
using namespace Platform::Audio;

namespace {

constexpr double kFrame = 0.1;

// Both banks list bus:/UI, while bus:/MUSIC is in this one alone. Unloading one bank can therefore
// end one bus and leave the other alive.
constexpr const char* kMixer = R"({"name":"Mixer","buses":["bus:/MUSIC","bus:/UI"]})";
constexpr const char* kSounds = R"({"name":"Sounds","buses":["bus:/UI"],"events":[
    {"path":"event:/Music","length":10,"loop":true,"fadeOut":1,
     "parameters":[{"name":"MusicControl","default":1,"min":0,"max":1}]},
    {"path":"event:/Click","length":0.25}]})";

// Answers -1 when the handle is refused. No real volume can be mistaken for it, since a negative
// volume is stored as 0.
float VolumeOf(const Bus& bus) {
    float v = -1.0f;
    return bus.GetVolume(&v) == Result::Ok ? v : -1.0f;
}

// Before a bank lists a bus, the bus cannot be obtained, so a volume cannot reach it: the caller keeps
// the volume and applies it once GetBus succeeds. A bus lives while any loaded bank lists it.
TEST(AudioSystemTest, ABusExistsWhileABankListsIt) {
    EngineScope engine;
    LogCapture log;
    AudioRecorder recorder;
    Bus early = AudioSystem::GetBus("bus:/MUSIC");
    EXPECT_FALSE(early.IsValid());
    EXPECT_EQ(early.SetVolume(0.5f), Result::InvalidHandle);
    // A second miss on the same path; the log still holds one warning, so a missing bus is
    // reported once and not at every request.
    AudioSystem::GetBus("bus:/MUSIC");
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"Audio bus not found: bus:/MUSIC"});

    Bank mixer, sounds;
    ASSERT_EQ(AudioSystem::LoadBankMemory(kMixer, &mixer), Result::Ok);
    EXPECT_FALSE(early.IsValid());  // a handle taken before stays invalid
    Bus music = AudioSystem::GetBus("bus:/MUSIC");
    Bus ui = AudioSystem::GetBus("bus:/UI");
    EXPECT_EQ(music.Path(), "bus:/MUSIC");
    EXPECT_EQ(VolumeOf(music), 1.0f);  // the early 0.5 went nowhere

    ui.SetVolume(0.25f);
    ASSERT_EQ(AudioSystem::LoadBankMemory(kSounds, &sounds), Result::Ok);
    EXPECT_EQ(AudioSystem::GetBus("bus:/UI"), ui);  // listed again: the same bus, its volume kept
    EXPECT_EQ(VolumeOf(ui), 0.25f);

    mixer.Unload();
    EXPECT_FALSE(music.IsValid());
    EXPECT_TRUE(ui.IsValid());  // still listed by "Sounds"
    EXPECT_EQ(VolumeOf(ui), 0.25f);
    sounds.Unload();
    EXPECT_FALSE(ui.IsValid());
    EXPECT_EQ(ui.SetVolume(1.0f), Result::InvalidHandle);

    // The Bank argument may be left out; the bank then stays loaded without a handle here.
    ASSERT_EQ(AudioSystem::LoadBankMemory(kMixer), Result::Ok);
    EXPECT_EQ(VolumeOf(AudioSystem::GetBus("bus:/UI")), 1.0f);  // a bus made again starts at 1
    // Only calls that took effect are listed. The 0.5 on the early handle and the 1.0 on the dead
    // one answered InvalidHandle, so neither has a volume line.
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"load bank Mixer", "volume bus:/UI=0.25", "load bank Sounds",
                                        "unload bank Mixer", "unload bank Sounds", "load bank Mixer"}));
}

TEST(AudioSystemTest, BusVolumes) {
    struct Case {
        float set;
        Result result;
        float read;
    };
    // Each row is set on top of 0.75, so a read of 0.75 means the value was refused and the old
    // one kept. A negative number is accepted but stored as 0, while NaN and infinity are refused.
    const std::vector<Case> cases = {
        {0.5f, Result::Ok, 0.5f},
        {0.0f, Result::Ok, 0.0f},
        {1.5f, Result::Ok, 1.5f},  // above 1 amplifies; the settings clamp their own sliders
        {-0.5f, Result::Ok, 0.0f},
        {std::nanf(""), Result::InvalidParameter, 0.75f},
        {INFINITY, Result::InvalidParameter, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // A fresh engine for each row: a second load of "Mixer" into the same one would answer
        // AlreadyLoaded.
        EngineScope engine;
        ASSERT_EQ(AudioSystem::LoadBankMemory(kMixer), Result::Ok);
        Bus bus = AudioSystem::GetBus("bus:/MUSIC");
        bus.SetVolume(0.75f);
        EXPECT_EQ(bus.SetVolume(c.set), c.result);
        EXPECT_EQ(VolumeOf(bus), c.read);
    }
}

TEST(AudioSystemTest, AOneShotPlaysToItsEndAndFreesItself) {
    EngineScope engine;
    ASSERT_EQ(AudioSystem::LoadBankMemory(kSounds), Result::Ok);
    AudioSystem::PlayOneShot("event:/Click", glm::vec3(1.0f, 0.0f, 2.5f));
    AudioSystem::PlayOneShot("event:/Click", glm::vec3(0.0f));
    EXPECT_EQ(AudioSystem::InstanceCount(), 2u);
    // The click lasts 0.25 s. Two frames reach 0.2 s, so both one-shots still count as instances;
    // the third reaches 0.3 s and frees them without any Release.
    engine->StepFrames(2, kFrame);
    EXPECT_EQ(AudioSystem::InstanceCount(), 2u);
    engine->Step(kFrame);
    EXPECT_EQ(AudioSystem::InstanceCount(), 0u);
}

TEST(AudioSystemTest, TheRecorderKeepsWhatTheGameAskedInOrder) {
    EngineScope engine;
    AudioRecorder outer;
    ASSERT_EQ(AudioSystem::LoadBankMemory(kSounds), Result::Ok);
    EventInstance music = AudioSystem::CreateInstance("event:/Music");
    music.SetParameterByName("MusicControl", 1.0f);
    music.Start();
    // Recorders may overlap: from here on both hear the same calls, and the outer one also keeps
    // the three lines from before.
    AudioRecorder inner;  // sees only what follows
    music.SetParameterByName("MusicControl", 0.0f);
    music.SetParameterByName("MusicControl", 7.0f);  // recorded as clamped
    music.SetParameterByName("Nothing", 1.0f);       // not an effect: not recorded
    AudioSystem::GetBus("bus:/UI").SetVolume(0.8f);
    AudioSystem::PlayOneShot("event:/Click", glm::vec3(1.0f, 0.0f, 2.5f));
    // An unknown event plays nothing, so it leaves no line in either recorder.
    AudioSystem::PlayOneShot("event:/Missing", glm::vec3(0.0f));
    music.Stop(StopMode::AllowFadeOut);
    // The fade lasts 1 s, which is 10 frames; 20 frames leave the instance stopped but not
    // released, so it can start again below.
    engine->StepFrames(20, kFrame);  // the fade ends: not a call, not recorded
    music.Start();
    music.Stop(StopMode::Immediate);
    music.Release();
    const std::vector<std::string> after = {"set event:/Music MusicControl=0",
                                            "set event:/Music MusicControl=1",
                                            "volume bus:/UI=0.8",
                                            "one-shot event:/Click at (1, 0, 2.5)",
                                            "stop fade event:/Music",
                                            "start event:/Music",
                                            "stop immediate event:/Music",
                                            "release event:/Music"};
    EXPECT_EQ(inner.Lines(), after);
    std::vector<std::string> all = {"load bank Sounds", "set event:/Music MusicControl=1",
                                    "start event:/Music"};
    // The outer list is its own three lines followed by all that the inner one heard.
    all.insert(all.end(), after.begin(), after.end());
    EXPECT_EQ(outer.Lines(), all);
    // A fatal check, because the next lines index record 3, the one-shot, and a shorter list would
    // be read past its end.
    ASSERT_EQ(inner.Records().size(), after.size());
    EXPECT_EQ(inner.Records()[3].What, AudioRecord::Kind::OneShot);
    EXPECT_EQ(inner.Records()[3].Position, glm::vec3(1.0f, 0.0f, 2.5f));
    // Take hands over the lines and empties the recorder, whereas the Lines calls above left them
    // in place.
    EXPECT_EQ(inner.Take().size(), after.size());
    EXPECT_TRUE(inner.Lines().empty());
}

TEST(AudioSystemTest, EachEngineHasItsOwnBanks) {
    EngineScope first;
    ASSERT_EQ(AudioSystem::LoadBankMemory(kSounds), Result::Ok);
    EventInstance music = AudioSystem::CreateInstance("event:/Music");
    {
        // The inner scope makes its engine the current one. The handle from the first engine is
        // looked up there and finds nothing.
        EngineScope second;
        EXPECT_FALSE(AudioSystem::HasEvent("event:/Music"));
        EXPECT_FALSE(music.IsValid());
        ASSERT_EQ(AudioSystem::LoadBankMemory(kSounds), Result::Ok);  // the same name loads here too
        // Loading the same bank brings back the event but not the instance, so the old handle
        // still resolves to nothing.
        EXPECT_FALSE(music.IsValid());
    }
    // With the inner scope gone the first engine is current again, and its instance was untouched
    // all along.
    EXPECT_TRUE(music.IsValid());
}

TEST(AudioSystemTest, TheListenerFollowsItsObject) {
    EngineScope engine;
    EXPECT_FALSE(AudioSystem::HasListener());
    // The template must be registered before Instantiate can find it by this name.
    RegisterListenerTemplate("Audio/Listener");
    GameObject* ear =
        Templates::Instantiate("Audio/Listener", glm::vec3(1.0f, 2.0f, 3.0f), glm::quat(1, 0, 0, 0));
    ASSERT_NE(ear, nullptr);
    EXPECT_EQ(ear->Name(), "Audio Listener");
    // The listener counts as soon as the object exists, already at the object's position, before
    // any frame has run.
    EXPECT_TRUE(AudioSystem::HasListener());
    EXPECT_EQ(AudioSystem::ListenerPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    ear->GetTransform().SetPosition(glm::vec3(4.0f, 0.0f, 0.0f));
    engine->Step(kFrame);
    EXPECT_EQ(AudioSystem::ListenerPosition(), glm::vec3(4.0f, 0.0f, 0.0f));
    // Deactivating the object takes the listener away without a step, and the position then reads
    // as the origin, not as the last place known.
    ear->SetActive(false);
    EXPECT_FALSE(AudioSystem::HasListener());
    EXPECT_EQ(AudioSystem::ListenerPosition(), glm::vec3(0.0f));
}

}  // namespace
