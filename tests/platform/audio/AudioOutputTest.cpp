#include "platform/audio/AudioOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Wav.h"
#include "platform/content/Content.h"
#include "platform/engine/Log.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/Environment.h"
#include "tests/support/UiFixture.h"

using namespace Platform;
using namespace Platform::Audio;
using namespace Platform::UI;

namespace {

constexpr int kRate = 48000;
// What the device mixes while one frame of the game runs.
constexpr std::size_t kFrameSamples = kRate / 30;
// Frames of the mixer's gain ramp and of the de-click fade of a stop at once.
constexpr std::size_t kRamp = 480;
constexpr std::size_t kDeclick = 240;

// Constant samples make what is mixed exact: a layer's level is its value times its gains.
std::string Level(float value, double seconds) {
    return EncodeWav(std::vector<float>(static_cast<std::size_t>(seconds * kRate), value), 1, kRate);
}

// Music loops of 0.1 s: "Control" 1 plays the world layer (0.25), 0 the battle layer (-0.5 at half
// volume); both at 0.5. The pulse loops 0.1 s with a 0.05 s sample that starts 0.025 s in.
constexpr const char* kBank = R"({"name":"Test","buses":["bus:/UI","bus:/MUSIC"],"events":[
    {"path":"event:/UI/Click","length":0.2,"bus":"bus:/UI","layers":[{"sample":"Audio/click.wav"}]},
    {"path":"event:/Music","length":0.1,"loop":true,"fadeOut":0.5,"bus":"bus:/MUSIC",
     "parameters":[{"name":"Control","default":1,"min":0,"max":1}],
     "tempo":{"bpm":600,"beatsPerBar":4},
     "layers":[{"sample":"Audio/world.wav","parameter":"Control","min":0.5},
               {"sample":"Audio/battle.wav","parameter":"Control","max":0.5,"volume":0.5}]},
    {"path":"event:/Pulse","length":0.1,"loop":true,"layers":[{"sample":"Audio/pulse.wav","start":0.025}]},
    {"path":"event:/Silent","length":0.2}]})";

// A sample file in the content folder and its catalog entry.
void Publish(const ContentTest::ContentFolder& folder, const std::string& address, const std::string& bytes) {
    std::string file = address;
    std::replace(file.begin(), file.end(), '/', '_');
    folder.Write(file, bytes);
    const nlohmann::json entry{{"address", address}, {"kind", "text"}, {"file", file}};
    ASSERT_TRUE(Content::LoadCatalog(nlohmann::json{{"entries", {entry}}}.dump(), address));
}

// The samples kBank names (the world one only when asked).
void PublishSamples(const ContentTest::ContentFolder& folder, bool world = true) {
    Content::SetFolder(folder.Path());
    Publish(folder, "Audio/click.wav", Level(0.5f, 0.1));
    if (world)
        Publish(folder, "Audio/world.wav", Level(0.25f, 0.1));
    Publish(folder, "Audio/battle.wav", Level(-0.5f, 0.1));
    Publish(folder, "Audio/pulse.wav", Level(0.5f, 0.05));
}

class AudioOutputTest : public ::testing::Test, public UiTest::UiWorld {
protected:
    void SetUp() override { PublishSamples(folder); }

    // Opens the output, loads the bank and runs frames until its samples are in.
    void Open() {
        output = AudioOutput::OpenWithoutDevice(kRate);
        ASSERT_TRUE(output);
        ASSERT_EQ(AudioSystem::LoadBankMemory(kBank, &bank), Result::Ok);
        ASSERT_TRUE(engine_->StepUntil([&] { return output->SamplesLoading() == 0; }, UiTest::kFrame, 10));
    }
    // For the next case of a table: no output, no bank.
    void Close() {
        output.reset();
        if (bank.IsValid())
            bank.Unload();
    }

    // The next frames the device would ask for, left channel (the samples are mono: both are the same).
    std::vector<float> Mix(std::size_t frames) {
        std::vector<float> stereo(2 * frames);
        output->Mix(stereo);
        std::vector<float> left(frames);
        for (std::size_t i = 0; i < frames; ++i) {
            left[i] = stereo[2 * i];
            EXPECT_EQ(stereo[2 * i + 1], left[i]) << "frame " << i;
        }
        return left;
    }

    static float Peak(const std::vector<float>& s, std::size_t from = 0) {
        float peak = 0.0f;
        for (std::size_t i = from; i < s.size(); ++i)
            peak = std::max(peak, std::abs(s[i]));
        return peak;
    }

    ContentTest::ContentFolder folder;
    Bank bank;
    std::unique_ptr<AudioOutput> output;
};

TEST_F(AudioOutputTest, AButtonsClickIsHeardWithinOneFrame) {
    Open();
    RectTransform& canvas = NewCanvas("Canvas");
    Button& button = NewButton("Button", canvas, {100, 100, 200, 80});
    Subscription click = button.onClick.Subscribe([] { AudioSystem::PlayOneShot("event:/UI/Click", {}); });
    Step();
    EXPECT_EQ(Peak(Mix(kFrameSamples)), 0.0f);

    Tap({150, 140});
    ASSERT_EQ(journal_.Take(), std::vector<std::string>{"Button"});
    const std::vector<float> frame = Mix(kFrameSamples);
    EXPECT_EQ(frame.front(), 0.5f);  // from the first frame the device asks for
    EXPECT_EQ(Peak(frame), 0.5f);
    // The sample is 0.1 s long: it ends there, within the event's 0.2 s.
    const std::vector<float> rest = Mix(kRate / 10);
    EXPECT_EQ(rest[kRate / 10 - kFrameSamples - 1], 0.5f);
    EXPECT_EQ(Peak(rest, kRate / 10 - kFrameSamples), 0.0f);
}

TEST_F(AudioOutputTest, ABusVolumeScalesWhatPlaysOnIt) {
    struct Case {
        float volume, heard;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 0.25f}, Case{1.0f, 0.5f}, Case{2.0f, 1.0f}}) {
        SCOPED_TRACE(c.volume);
        Close();
        Open();
        AudioSystem::GetBus("bus:/UI").SetVolume(c.volume);
        AudioSystem::PlayOneShot("event:/UI/Click", {});
        const std::vector<float> frame = Mix(kFrameSamples);
        EXPECT_EQ(*std::min_element(frame.begin(), frame.end()), c.heard);
        EXPECT_EQ(Peak(frame), c.heard);
    }
}

TEST_F(AudioOutputTest, ABusTurnedDownWhilePlayingFallsSilentAfterItsRamp) {
    Open();
    EventInstance music = AudioSystem::CreateInstance("event:/Music");
    music.Start();
    EXPECT_EQ(Peak(Mix(kFrameSamples)), 0.25f);
    AudioSystem::GetBus("bus:/MUSIC").SetVolume(0.0f);
    const std::vector<float> frame = Mix(kFrameSamples);
    EXPECT_GT(frame[kRamp / 2], 0.0f);
    EXPECT_EQ(Peak(frame, kRamp), 0.0f);
    AudioSystem::GetBus("bus:/MUSIC").SetVolume(1.0f);
    EXPECT_EQ(Mix(kFrameSamples)[kRamp], 0.25f);
    // The other bus was never touched.
    AudioSystem::PlayOneShot("event:/UI/Click", {});
    EXPECT_EQ(Mix(kFrameSamples)[0], 0.75f);
}

TEST_F(AudioOutputTest, AFadeEndsAtSilenceAtItsTime) {
    struct Case {
        StopMode mode;
        std::size_t silentFrom;  // frames after the stop
        int framesToStopped;     // game frames until the instance reads as stopped
    };
    for (const Case c :
         {Case{StopMode::AllowFadeOut, kRate / 2, 15}, Case{StopMode::Immediate, kDeclick, 0}}) {
        SCOPED_TRACE(c.mode == StopMode::Immediate ? "at once" : "fade-out");
        Close();
        Open();
        EventInstance music = AudioSystem::CreateInstance("event:/Music");
        music.Start();
        Step();
        EXPECT_EQ(Peak(Mix(kFrameSamples)), 0.25f);

        music.Stop(c.mode);
        const std::vector<float> fade = Mix(c.silentFrom + kFrameSamples);
        EXPECT_EQ(fade[0], 0.25f);
        EXPECT_NEAR(fade[c.silentFrom / 2], 0.125f, 0.001f);  // linear
        EXPECT_GT(fade[c.silentFrom - 1], 0.0f);
        EXPECT_EQ(Peak(fade, c.silentFrom), 0.0f);
        // The game sees the end on its own clock, at the same time.
        for (int f = 1; f < c.framesToStopped; ++f) {
            Step();
            EXPECT_EQ(music.State(), PlaybackState::Stopping) << "frame " << f;
        }
        Step();
        EXPECT_EQ(music.State(), PlaybackState::Stopped);
        music.Release();
    }
}

TEST_F(AudioOutputTest, AParameterSwitchesLayersAndTheirGainsRamp) {
    Open();
    EventInstance music = AudioSystem::CreateInstance("event:/Music");
    music.Start();
    EXPECT_EQ(Mix(kFrameSamples)[0], 0.25f);  // Control 1: the world layer
    struct Case {
        float control, heard;
    };
    for (const Case c : {Case{0.0f, -0.25f}, Case{0.5f, 0.0f}, Case{1.0f, 0.25f}, Case{0.25f, -0.25f}}) {
        SCOPED_TRACE(c.control);
        ASSERT_EQ(music.SetParameterByName("Control", c.control), Result::Ok);
        const std::vector<float> frame = Mix(kFrameSamples);
        EXPECT_EQ(frame[kRamp], c.heard);
        EXPECT_EQ(frame.back(), c.heard);
    }
    // A fresh start begins at the gains its parameters give, without a ramp.
    music.Start();
    EXPECT_EQ(Mix(1)[0], -0.25f);
}

TEST_F(AudioOutputTest, ALayerFollowsTheTimelineFromItsStartOnEveryPass) {
    Open();
    EventInstance pulse = AudioSystem::CreateInstance("event:/Pulse");
    pulse.Start();
    const std::vector<float> two = Mix(2 * kRate / 10);
    for (std::size_t pass = 0; pass < 2; ++pass) {
        const std::size_t at = pass * kRate / 10;
        EXPECT_EQ(two[at + 1199], 0.0f) << "pass " << pass;  // before the layer's start (0.025 s)
        EXPECT_EQ(two[at + 1200], 0.5f) << "pass " << pass;
        EXPECT_EQ(two[at + 3599], 0.5f) << "pass " << pass;  // the sample is 0.05 s long
        EXPECT_EQ(two[at + 3600], 0.0f) << "pass " << pass;
    }
}

// More sounds at once than the mixer keeps: the oldest one-shots give way, the music plays on.
TEST_F(AudioOutputTest, TheMusicOutlivesACrowdOfOneShots) {
    Open();
    AudioSystem::GetBus("bus:/UI").SetVolume(0.01f);  // a click is 0.005
    AudioSystem::CreateInstance("event:/Music").Start();
    for (std::size_t i = 0; i < Mixer::kMaxVoices + 6; ++i)
        AudioSystem::PlayOneShot("event:/UI/Click", {});
    EXPECT_NEAR(Mix(1)[0], 0.25f + static_cast<float>(Mixer::kMaxVoices - 1) * 0.005f, 1e-5f);
}

// A sample still loading leaves its layer silent; it joins in when it arrives, without a restart.
TEST_F(AudioOutputTest, ASampleThatArrivesLateJoinsWhatPlays) {
    Content::Hold("Audio/world.wav", true);
    output = AudioOutput::OpenWithoutDevice(kRate);
    ASSERT_EQ(AudioSystem::LoadBankMemory(kBank), Result::Ok);
    engine_->StepFrames(3, UiTest::kFrame);
    EXPECT_EQ(output->SamplesLoading(), 1u);
    EventInstance music = AudioSystem::CreateInstance("event:/Music");
    EventInstance pulse = AudioSystem::CreateInstance("event:/Pulse");
    music.Start();
    pulse.Start();
    Step();
    const std::vector<float> before = Mix(kRate / 20);  // half a pass of the pulse
    EXPECT_EQ(before[0], 0.0f);
    EXPECT_EQ(before[1200], 0.5f);  // the pulse is in, the world layer is not

    Content::Hold("Audio/world.wav", false);
    ASSERT_TRUE(engine_->StepUntil([&] { return output->SamplesLoading() == 0; }, UiTest::kFrame, 10));
    const std::vector<float> after = Mix(kRate / 20);
    EXPECT_EQ(after[0], 0.25f + 0.5f);  // the pulse went on where it was: still in its sample
    EXPECT_EQ(after[1199], 0.25f + 0.5f);
    EXPECT_EQ(after[1200], 0.25f);  // and ended there, 0.05 s after its start
}

TEST_F(AudioOutputTest, AnOutputOpenedLateHearsWhatAlreadyPlays) {
    ASSERT_EQ(AudioSystem::LoadBankMemory(kBank), Result::Ok);
    EventInstance pulse = AudioSystem::CreateInstance("event:/Pulse");
    pulse.Start();
    engine_->StepFrames(1, 0.03);  // the timeline is at 0.03 s: inside the layer
    output = AudioOutput::OpenWithoutDevice(kRate);
    ASSERT_TRUE(engine_->StepUntil([&] { return output->SamplesLoading() == 0; }, UiTest::kFrame, 10));
    const std::vector<float> pass = Mix(kRate / 10);
    // From where the timeline was when the output opened, not from the start.
    EXPECT_EQ(pass[0], 0.5f);
    EXPECT_EQ(Peak(pass), 0.5f);
    EXPECT_EQ(AudioOutput::OpenWithoutDevice(kRate), nullptr);  // one output per engine
}

TEST_F(AudioOutputTest, ABadSampleIsNamedInOneErrorLineAndItsLayerStaysSilent) {
    struct Case {
        std::string name, bytes, reason;
        bool listed = true;
    };
    std::string truncated = Level(0.5f, 0.1);
    truncated.resize(truncated.size() / 2);
    const std::vector<Case> cases = {
        {"not a sound", "this is not a sound", "not a WAV file"},
        {"half a file", truncated, "\"data\" chunk runs past the end"},
        {"three channels", EncodeWav(std::vector<float>(9, 0.5f), 3, kRate), "3 channels"},
        {"not in the catalog", "", "is not in the content catalog", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Close();
        Content::Reset();
        PublishSamples(folder, false);
        if (c.listed)
            Publish(folder, "Audio/world.wav", c.bytes);
        LogCapture log;
        Open();
        const auto errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with("Audio sample Audio/world.wav not loaded: ")) << errors[0];
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EventInstance music = AudioSystem::CreateInstance("event:/Music");
        music.SetParameterByName("Control", 0.5f);  // both layers: the battle one alone is heard
        music.Start();
        EXPECT_EQ(Peak(Mix(kFrameSamples)), 0.25f);
    }
}

// Unloading a bank silences its sounds at once, and a sample that another loaded bank names stays.
TEST_F(AudioOutputTest, UnloadingABankSilencesItsSounds) {
    Publish(folder, "Audio/more.wav", Level(0.125f, 1.0));
    Open();
    const char* kMore = R"({"name":"More","events":[
        {"path":"event:/More","length":1,"loop":true,
         "layers":[{"sample":"Audio/more.wav"},{"sample":"Audio/world.wav"}]}]})";
    Bank more;
    ASSERT_EQ(AudioSystem::LoadBankMemory(kMore, &more), Result::Ok);
    ASSERT_TRUE(engine_->StepUntil([&] { return output->SamplesLoading() == 0; }, UiTest::kFrame, 10));
    AudioSystem::CreateInstance("event:/More").Start();
    AudioSystem::CreateInstance("event:/Music").Start();  // the world sample, in a bank that stays
    EXPECT_EQ(Mix(kFrameSamples)[0], 0.125f + 0.25f + 0.25f);
    more.Unload();
    const std::vector<float> after = Mix(kFrameSamples);
    EXPECT_EQ(after[0], 0.25f + 0.25f);  // its own sample is gone at once; the shared one de-clicks
    EXPECT_EQ(after[kDeclick], 0.25f);
    engine_->StepFrames(2, UiTest::kFrame);
    EXPECT_EQ(Mix(kFrameSamples)[0], 0.25f);

    // Loaded again, it loads its sample again.
    ASSERT_EQ(AudioSystem::LoadBankMemory(kMore, &more), Result::Ok);
    EXPECT_EQ(output->SamplesLoading(), 1u);
    ASSERT_TRUE(engine_->StepUntil([&] { return output->SamplesLoading() == 0; }, UiTest::kFrame, 10));
    AudioSystem::CreateInstance("event:/More").Start();
    EXPECT_EQ(Mix(1)[0], 0.125f + 0.25f + 0.25f);
}

// With an output or without, the game sees the same: the same calls recorded, the same beats in the
// same frames, the same states.
TEST(AudioOutputHeadless, AnOutputChangesNothingTheGameSees) {
    auto run = [](bool withOutput) {
        EngineScope engine;
        ContentTest::ContentFolder folder;
        PublishSamples(folder);
        std::unique_ptr<AudioOutput> output = withOutput ? AudioOutput::OpenWithoutDevice(kRate) : nullptr;
        AudioRecorder recorder;
        std::vector<std::string> journal;
        EXPECT_EQ(AudioSystem::LoadBankMemory(kBank), Result::Ok);
        EventInstance music = AudioSystem::CreateInstance("event:/Music");
        music.SetCallback(
            [&](TimelineKind, EventInstance, const TimelineNotice& n) {
                journal.push_back(
                    fmt::format("{} beat {}.{}", Engine::Current().Clock().Frame(), n.Beat.Bar, n.Beat.Beat));
                return Result::Ok;
            },
            TimelineKind::Beat);
        music.Start();
        for (int f = 0; f < 24; ++f) {
            engine->Step(1.0 / 30.0);
            std::vector<float> block(2 * kFrameSamples);
            if (output)
                output->Mix(block);
            if (f == 1)
                AudioSystem::PlayOneShot("event:/UI/Click", {});
            if (f == 2)
                music.SetParameterByName("Control", 0.0f);
            if (f == 4)
                music.Stop(StopMode::AllowFadeOut);
            journal.push_back(fmt::format("{} {}", f, static_cast<int>(music.State())));
        }
        auto lines = recorder.Take();
        lines.insert(lines.end(), journal.begin(), journal.end());
        return lines;
    };
    const std::vector<std::string> heard = run(true);
    EXPECT_EQ(heard, run(false));
    EXPECT_NE(std::find(heard.begin(), heard.end(), "20 0"), heard.end()) << "the fade ended";
}

// The real device path with SDL's disk driver: it opens, names its driver and rate, holds the one output
// of the engine, and mixes on its own thread while the game starts, changes and stops sounds (what it
// wrote is not read: how much it mixed depends on the machine's pace).
TEST_F(AudioOutputTest, SDLsDiskDriverMixesOnItsOwnThread) {
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("hl-audio-" + std::to_string(::getpid()) + ".raw");
    TestSupport::Environment env;
    env.Set("SDL_AUDIODRIVER", "disk");
    env.Set("SDL_DISKAUDIOFILE", file.c_str());
    env.Set("SDL_DISKAUDIODELAY", "1");
    std::string why;
    output = AudioOutput::Open({}, why);
    ASSERT_TRUE(output) << why;
    EXPECT_EQ(output->Driver(), "disk");
    EXPECT_GT(output->Frequency(), 0);
    std::string second;
    EXPECT_EQ(AudioOutput::Open({}, second), nullptr);
    EXPECT_EQ(second, "an audio output is open already");
    EXPECT_EQ(AudioOutput::OpenWithoutDevice(), nullptr);

    ASSERT_EQ(AudioSystem::LoadBankMemory(kBank, &bank), Result::Ok);
    ASSERT_TRUE(engine_->StepUntil([&] { return output->SamplesLoading() == 0; }, UiTest::kFrame, 10));
    EventInstance music = AudioSystem::CreateInstance("event:/Music");
    music.Start();
    for (int f = 0; f < 20; ++f) {
        AudioSystem::PlayOneShot("event:/UI/Click", {});
        music.SetParameterByName("Control", static_cast<float>(f % 2));
        AudioSystem::GetBus("bus:/MUSIC").SetVolume(static_cast<float>(f) / 20.0f);
        Step();
    }
    music.Stop(StopMode::Immediate);
    bank.Unload();
    std::vector<float> block(64, 1.0f);
    output->Mix(block);  // the device mixes: nothing to pull here
    EXPECT_EQ(*std::max_element(block.begin(), block.end()), 0.0f);
    output.reset();
    EXPECT_TRUE(std::filesystem::exists(file));
    std::filesystem::remove(file);
    // Closed: the engine can have another.
    EXPECT_NE(AudioOutput::OpenWithoutDevice(), nullptr);

    env.Set("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_EQ(AudioOutput::Open({}, why), nullptr);
    EXPECT_FALSE(why.empty());
}

}  // namespace
