/*
 * Checks how one playing event moves along its timeline and what its callback hears. The fixture
 * owns an engine with the bank kBank loaded; a test creates an instance by path, sets a callback,
 * starts it and steps the engine. Notifications come from within those steps, in timeline order,
 * and most tests compare them as text with the frame number in front. The rest covers the life of
 * a handle: stopping, releasing and unloading, also from inside the callback, and what a dead
 * handle answers.
 */
#include "platform/audio/EventInstance.h"

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/audio/AudioRecorder.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

using namespace Platform;
using namespace Platform::Audio;

namespace {

// Ten additions of 0.1 in double give slightly less than 1, yet the marker at 1.0 s is expected in
// frame 10. A plain comparison with such a running sum would report it one frame late, so arrival
// must tolerate rounding.
constexpr double kFrame = 0.1;

// A loop of 2 s at 120 beats per minute (a beat every 0.5 s, four to the bar) with two markers; a sound
// of 0.3 s; a loop that fades out over 0.25 s with a beat every 0.25 s; a sound with listed beats.
constexpr const char* kBank = R"({
  "name": "Test",
  "events": [
    {"path": "event:/Loop", "length": 2, "loop": true, "tempo": {"bpm": 120, "beatsPerBar": 4},
     "markers": [{"name": "Intro", "time": 0}, {"name": "Drop", "time": 1.0}],
     "parameters": [{"name": "Speed", "default": 0.5, "min": 0, "max": 1}]},
    {"path": "event:/Short", "length": 0.3},
    {"path": "event:/Fading", "length": 4, "loop": true, "fadeOut": 0.25, "tempo": {"bpm": 240, "beatsPerBar": 2}},
    {"path": "event:/Listed", "length": 1, "beats": [{"time": 0.3, "bar": 7, "beat": 2}, {"time": 0.05, "bar": 7}],
     "markers": [{"name": "End", "time": 1}]}
  ]})";

// GoogleTest builds a new fixture for each test, so every test starts at frame 0 with its own
// engine and an empty list.
class EventInstanceTest : public ::testing::Test {
protected:
    // Runs after the members are constructed, so the engine is already current when the bank
    // loads. A failed ASSERT here keeps the test body from running.
    void SetUp() override { ASSERT_EQ(AudioSystem::LoadBankMemory(kBank), Result::Ok); }

    // Every notification as "<frame>: <what>".
    void Listen(EventInstance& e, TimelineKind mask = TimelineKind::All) {
        e.SetCallback(
            [this](TimelineKind kind, EventInstance, const TimelineNotice& n) {
                // Asked at the moment of the call, so the number is that of the current engine,
                // also when a test opens a scope of its own inside the fixture's.
                const auto frame = Engine::Current().FrameNumber();
                // The kind decides which part of the notice is read: Marker for a marker, Beat for
                // a beat.
                if (kind == TimelineKind::Marker)
                    heard.push_back(fmt::format("{}: marker {}", frame, n.Marker.Name));
                else
                    heard.push_back(fmt::format("{}: beat {}.{}", frame, n.Beat.Bar, n.Beat.Beat));
                // Any other result would be logged as a warning.
                return Result::Ok;
            },
            mask);
    }

    EngineScope engine;
    std::vector<std::string> heard;
};

TEST_F(EventInstanceTest, BeatsAndMarkersArriveInTheFrameThatReachesThem) {
    EventInstance loop = AudioSystem::CreateInstance("event:/Loop");
    Listen(loop);
    loop.Start();
    // Frame 1 covers 0 to 0.1 s, so it reports what lies at 0 s; frame 5 reaches 0.5 s. Where a
    // marker and a beat share a time, the marker comes first.
    engine->StepFrames(25, kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"1: marker Intro", "1: beat 1.1", "5: beat 1.2",
                                               "10: marker Drop", "10: beat 1.3", "15: beat 1.4",
                                               // the loop starts again at 2 s, from bar 1
                                               "20: marker Intro", "20: beat 1.1", "25: beat 1.2"}));
    double position = 0.0;
    EXPECT_EQ(loop.GetTimelinePosition(&position), Result::Ok);
    // 25 frames make 2.5 s, and the position counts from the start of the current round: 2.5 - 2 =
    // 0.5.
    EXPECT_NEAR(position, 0.5, 1e-9);
}

TEST_F(EventInstanceTest, ListedBeatsAndTheMaskChooseWhatIsHeard) {
    struct Case {
        TimelineKind mask;
        std::vector<std::string> heard;
    };
    // The bank lists the beat at 0.3 s before the one at 0.05 s, but they are heard in time order,
    // in frames 3 and 1. The earlier one has no beat number and gets 1. The marker lies exactly at
    // the event's end and is still reported.
    const std::vector<Case> cases = {
        {TimelineKind::All, {"1: beat 7.1", "3: beat 7.2", "10: marker End"}},
        {TimelineKind::Beat, {"1: beat 7.1", "3: beat 7.2"}},
        {TimelineKind::Marker, {"10: marker End"}},
    };
    for (const auto& c : cases) {
        // A second engine inside the fixture's: its frames count from 1 again in each row, and
        // kBank can be loaded anew.
        EngineScope scope;
        ASSERT_EQ(AudioSystem::LoadBankMemory(kBank), Result::Ok);
        heard.clear();
        EventInstance listed = AudioSystem::CreateInstance("event:/Listed");
        Listen(listed, c.mask);
        listed.Start();
        // Two frames past the event's length of 1 s, so that it has stopped by itself when its
        // state is read.
        scope->StepFrames(12, kFrame);
        EXPECT_EQ(heard, c.heard);
        EXPECT_EQ(listed.State(), PlaybackState::Stopped);
    }
}

TEST_F(EventInstanceTest, AnInstanceStartedDuringAFrameIsFirstHeardInTheNext) {
    // Uses up frame 1, so the start falls between two frames.
    engine->Step(kFrame);
    EventInstance loop = AudioSystem::CreateInstance("event:/Loop");
    Listen(loop);
    loop.Start();
    // Start itself reports nothing, not even what lies at 0 s; that waits for the next step.
    EXPECT_TRUE(heard.empty());
    engine->Step(kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"2: marker Intro", "2: beat 1.1"}));
}

TEST_F(EventInstanceTest, PlaybackFollowsUnscaledTime) {
    Time::SetTimeScale(0.0f);
    EventInstance loop = AudioSystem::CreateInstance("event:/Loop");
    loop.Start();
    engine->StepFrames(3, kFrame);
    double position = 0.0;
    loop.GetTimelinePosition(&position);
    // With the time scale at 0, scaled time would leave the position at 0. Three frames of 0.1 s
    // still move it to 0.3, so a paused game does not hold the sound.
    EXPECT_NEAR(position, 0.3, 1e-9);
}

TEST_F(EventInstanceTest, Lifecycle) {
    EventInstance shortOne = AudioSystem::CreateInstance("event:/Short");
    ASSERT_TRUE(shortOne.IsValid());
    EXPECT_EQ(shortOne.Path(), "event:/Short");
    EXPECT_EQ(shortOne.State(), PlaybackState::Stopped);
    EXPECT_EQ(shortOne.Start(), Result::Ok);
    EXPECT_EQ(shortOne.State(), PlaybackState::Playing);
    engine->StepFrames(2, kFrame);
    EXPECT_EQ(shortOne.State(), PlaybackState::Playing);
    engine->Step(kFrame);  // 0.3 s: its end
    EXPECT_EQ(shortOne.State(), PlaybackState::Stopped);
    EXPECT_TRUE(shortOne.IsValid());  // a stopped instance can start again until it is released

    // Released while playing: it plays to its end, then it is gone.
    shortOne.Start();
    EXPECT_EQ(shortOne.Release(), Result::Ok);
    // Release while playing only marks the instance to be freed at its end, so the handle works
    // until then.
    EXPECT_TRUE(shortOne.IsValid());
    engine->StepFrames(3, kFrame);
    EXPECT_FALSE(shortOne.IsValid());

    // Released while stopped: gone at once, and every call on it answers InvalidHandle.
    EventInstance other = AudioSystem::CreateInstance("event:/Short");
    // A copied handle names the same instance, so releasing through one ends both.
    EventInstance copy = other;
    other.Release();
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(AudioSystem::InstanceCount(), 0u);
    EXPECT_EQ(copy.Start(), Result::InvalidHandle);
    EXPECT_EQ(copy.Stop(StopMode::Immediate), Result::InvalidHandle);
    EXPECT_EQ(copy.Release(), Result::InvalidHandle);
    // event:/Short has no parameter of this name either, yet the answer is InvalidHandle: the
    // handle is checked before the name.
    EXPECT_EQ(copy.SetParameterByName("Speed", 1.0f), Result::InvalidHandle);
    std::any data;
    EXPECT_EQ(copy.GetUserData(&data), Result::InvalidHandle);
    EXPECT_EQ(copy.Path(), "");
    // A handle that was never given an instance answers like one whose instance is gone.
    EXPECT_EQ(EventInstance().Start(), Result::InvalidHandle);
}

TEST_F(EventInstanceTest, AFadingStopKeepsPlayingForTheFadeAndAnImmediateOneDoesNot) {
    struct Case {
        StopMode mode;
        std::vector<std::string> heardAfterStop;
        std::vector<PlaybackState> states;  // after each of the three frames after the stop
    };
    // Note the local name: playing stands for Stopping, the state of an instance that still sounds
    // while it fades.
    const auto playing = PlaybackState::Stopping, stopped = PlaybackState::Stopped;
    // The event has a beat every 0.25 s and two to the bar, so 0.75 s is bar 2, beat 2, and frame
    // 8 is the first to reach it. Frames 6 and 7 end at 0.6 and 0.7 s, inside the fade, and frame
    // 8 passes its end.
    const std::vector<Case> cases = {
        // Stopped at 0.5 s with a 0.25 s fade: the beat at 0.75 s, the fade's end, is still heard.
        {StopMode::AllowFadeOut, {"8: beat 2.2"}, {playing, playing, stopped}},
        {StopMode::Immediate, {}, {stopped, stopped, stopped}},
    };
    for (const auto& c : cases) {
        heard.clear();
        EventInstance fading = AudioSystem::CreateInstance("event:/Fading");
        Listen(fading);
        fading.Start();
        engine->StepFrames(5, kFrame);
        // Drops the beats from before the stop, so that only those heard after it are compared.
        heard.clear();
        fading.Stop(c.mode);
        // Releasing during the fade does not cut it short; the instance is freed once it has
        // stopped.
        fading.Release();
        std::vector<PlaybackState> states;
        for (int f = 0; f < 3; ++f) {
            engine->Step(kFrame);
            // The instance may already be freed here. State then reads Stopped, so the table needs
            // no separate entry for a dead handle.
            states.push_back(fading.State());
        }
        // Further frames, to show that no beat follows once the fade is over.
        engine->StepFrames(5, kFrame);
        EXPECT_EQ(heard, c.heardAfterStop);
        EXPECT_EQ(states, c.states);
        EXPECT_FALSE(fading.IsValid());
    }
    EXPECT_EQ(AudioSystem::InstanceCount(), 0u);
}

TEST_F(EventInstanceTest, StartingAgainRestartsTheTimeline) {
    EventInstance loop = AudioSystem::CreateInstance("event:/Loop");
    Listen(loop);
    loop.Start();
    engine->StepFrames(7, kFrame);
    heard.clear();
    // Started at 0.7 s without a stop. The timeline goes back to 0, so frame 8 is its first frame
    // and the beat at 0.5 s falls in frame 12, not where the old round would have put it.
    loop.Start();
    engine->StepFrames(5, kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"8: marker Intro", "8: beat 1.1", "12: beat 1.2"}));
}

TEST_F(EventInstanceTest, ACallbackMayStopReleaseOrUnloadItsOwnInstance) {
    struct Case {
        std::string name;
        std::function<void(EventInstance)> act;
        std::vector<std::string> heard;  // in two frames; the marker and the beat at 0 s share frame 1
    };
    // Each action runs on the marker at 0 s, while the beat of the same moment is still to be
    // delivered. Stopping at once, releasing or clearing the callback drops that beat; a fading
    // stop lets it through. Starting again drops it too, but the new round brings its own marker
    // and beat, which makes three.
    const std::vector<Case> cases = {
        {"stop at once", [](EventInstance e) { e.Stop(StopMode::Immediate); }, {"marker Intro"}},
        {"stop and release",
         [](EventInstance e) { e.Stop(StopMode::Immediate), e.Release(); },
         {"marker Intro"}},
        {"start again", [](EventInstance e) { e.Start(); }, {"marker Intro", "marker Intro", "beat 1.1"}},
        {"fade out", [](EventInstance e) { e.Stop(StopMode::AllowFadeOut); }, {"marker Intro", "beat 1.1"}},
        {"clear the callback", [](EventInstance e) { e.SetCallback({}); }, {"marker Intro"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> got;
        bool acted = false;
        EventInstance loop = AudioSystem::CreateInstance("event:/Loop");
        loop.SetCallback([&](TimelineKind kind, EventInstance self, const TimelineNotice& n) {
            got.push_back(kind == TimelineKind::Marker ? "marker " + n.Marker.Name
                                                       : fmt::format("beat {}.{}", n.Beat.Bar, n.Beat.Beat));
            // Acts on the first notification only. Otherwise "start again" would restart at every
            // Intro and its beat would never be heard.
            if (!std::exchange(acted, true))
                c.act(self);
            return Result::Ok;
        });
        loop.Start();
        engine->StepFrames(2, kFrame);
        EXPECT_EQ(got, c.heard);
        // The callback refers to locals of this pass, so the instance must be gone before they
        // are. In the row that already released it, both calls just answer InvalidHandle.
        loop.Stop(StopMode::Immediate);
        loop.Release();
    }
    // Unloading the bank from inside the callback frees the instance under it.
    Bank bank;
    // Two markers at 0 s: the second is still due when the first one's callback unloads the bank.
    const std::string other = R"({"name":"Other","events":[{"path":"event:/O","length":1,
        "markers":[{"name":"A","time":0},{"name":"B","time":0}]}]})";
    ASSERT_EQ(AudioSystem::LoadBankMemory(other, &bank), Result::Ok);
    int calls = 0;
    EventInstance o = AudioSystem::CreateInstance("event:/O");
    o.SetCallback([&](TimelineKind, EventInstance, const TimelineNotice&) {
        ++calls;
        bank.Unload();
        return Result::Ok;
    });
    o.Start();
    engine->Step(kFrame);
    // Marker B is not delivered, because its instance went with the bank. The frame must notice
    // this after each callback before it goes on to the next notification.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(o.IsValid());
}

TEST_F(EventInstanceTest, ACallbackThatFailsIsLoggedAndPlaybackGoesOn) {
    LogCapture log;
    int calls = 0;
    EventInstance loop = AudioSystem::CreateInstance("event:/Loop");
    loop.SetCallback(
        [&](TimelineKind, EventInstance, const TimelineNotice&) -> Result {
            // The first beat throws and the second answers with an error. The exception must not
            // leave the step; it is logged as an error, a result other than Ok as a warning, and
            // neither stops playback.
            if (++calls == 1)
                throw std::runtime_error("boom");
            return Result::InvalidHandle;
        },
        TimelineKind::Beat);
    loop.Start();
    // Five frames reach the beats at 0 and 0.5 s. The mask keeps the Intro marker out, hence two
    // calls.
    engine->StepFrames(5, kFrame);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Audio timeline callback of event:/Loop failed: boom"});
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Audio timeline callback of event:/Loop answered InvalidHandle"});
}

TEST_F(EventInstanceTest, OneLongFrameReportsAtMost256Notifications) {
    // 1000 beats per minute is one every 0.06 s, and 600 / 0.06 = 10000.
    ASSERT_EQ(AudioSystem::LoadBankMemory(
                  R"({"name":"Long","events":[{"path":"event:/Long","length":600,"tempo":{"bpm":1000}}]})"),
              Result::Ok);
    int beats = 0;
    EventInstance e = AudioSystem::CreateInstance("event:/Long");
    e.SetCallback([&](TimelineKind, EventInstance, const TimelineNotice&) { return ++beats, Result::Ok; });
    e.Start();
    engine->Step(600.0);  // a stalled clock: 10000 beats in one frame
    EXPECT_EQ(beats, 256);
    // The limit applies to notifications only; the timeline still covers the whole frame and
    // reaches the event's end.
    EXPECT_EQ(e.State(), PlaybackState::Stopped);
}

// The way the game keeps the music's bar and last marker: a record of its own handed over as user data.
TEST_F(EventInstanceTest, UserDataReachesTheCallback) {
    struct TimelineInfo {
        int currentMusicBar = 0;
        std::string lastMarker;
    } info;
    EventInstance loop = AudioSystem::CreateInstance("event:/Loop");
    // Stores a pointer, not a copy, so the record must outlive the callbacks that write to it. The
    // std::any holds exactly TimelineInfo*, and any_cast throws if asked for another type.
    EXPECT_EQ(loop.SetUserData(&info), Result::Ok);
    // Captures nothing; it finds the record through the handle it is given, so one function can
    // serve many instances.
    loop.SetCallback([](TimelineKind kind, EventInstance self, const TimelineNotice& n) {
        std::any data;
        // User data that was cleared is an empty std::any, and casting that would throw; hence the
        // check for a value first.
        if (self.GetUserData(&data) != Result::Ok || !data.has_value())
            return Result::Ok;
        auto* record = std::any_cast<TimelineInfo*>(data);
        if (kind == TimelineKind::Marker)
            record->lastMarker = n.Marker.Name;
        else
            record->currentMusicBar = n.Beat.Bar;
        return Result::Ok;
    });
    loop.Start();
    // Ten frames reach 1.0 s: the marker Drop, and beat 3 of bar 1.
    engine->StepFrames(10, kFrame);
    EXPECT_EQ(info.lastMarker, "Drop");
    EXPECT_EQ(info.currentMusicBar, 1);
    loop.SetUserData({});
    // These frames reach 2 s, where the loop reports Intro again. Had the record still been
    // written to, lastMarker would now be Intro.
    engine->StepFrames(10, kFrame);  // cleared: the record no longer changes
    EXPECT_EQ(info.lastMarker, "Drop");
}

TEST_F(EventInstanceTest, ParametersStartAtTheirDefaultAndClampToTheirRange) {
    LogCapture log;
    EventInstance loop = AudioSystem::CreateInstance("event:/Loop");
    struct Case {
        float set;
        Result result;
        float read;
    };
    // The rows share one instance and depend on their order: NaN is refused, so it reads the 0
    // that the row before left, where -1 was clamped to the minimum.
    const std::vector<Case> cases = {
        {0.25f, Result::Ok, 0.25f},
        {2.0f, Result::Ok, 1.0f},
        {-1.0f, Result::Ok, 0.0f},
        {std::nanf(""), Result::InvalidParameter, 0.0f},
    };
    // Outside the range of 0 to 1, so the 0.5 below must have been written by the call.
    float value = -1.0f;
    EXPECT_EQ(loop.GetParameterByName("Speed", &value), Result::Ok);
    EXPECT_EQ(value, 0.5f);
    for (const auto& c : cases) {
        EXPECT_EQ(loop.SetParameterByName("Speed", c.set), c.result);
        EXPECT_EQ(loop.GetParameterByName("Speed", &value), Result::Ok);
        EXPECT_EQ(value, c.read);
    }
    EXPECT_EQ(loop.SetParameterByName("Pitch", 1.0f), Result::ParameterNotFound);
    // Asked for three times in all, by two setters and one getter, the missing parameter is logged
    // once.
    EXPECT_EQ(loop.SetParameterByName("Pitch", 1.0f), Result::ParameterNotFound);
    EXPECT_EQ(loop.GetParameterByName("Pitch", &value), Result::ParameterNotFound);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"Audio parameter not found: event:/Loop Pitch"});
}

TEST_F(EventInstanceTest, AnUnknownPathPlaysNothingAndWarnsOncePerPath) {
    LogCapture log;
    AudioRecorder recorder;
    // Two rounds with two requests each make four misses of one path, yet one warning:
    // CreateInstance and PlayOneShot share the record of what was already reported.
    for (int i = 0; i < 2; ++i) {
        EventInstance none = AudioSystem::CreateInstance("event:/Missing");
        EXPECT_FALSE(none.IsValid());
        EXPECT_EQ(none.Start(), Result::InvalidHandle);
        AudioSystem::PlayOneShot("event:/Missing", glm::vec3(0.0f));
    }
    // Another path gets a warning of its own.
    AudioSystem::PlayOneShot("event:/Also Missing", glm::vec3(0.0f));
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"Audio event not found: event:/Missing",
                                        "Audio event not found: event:/Also Missing"}));
    // Calls that found no event had no effect, so nothing is recorded.
    EXPECT_TRUE(recorder.Lines().empty());
    EXPECT_EQ(AudioSystem::InstanceCount(), 0u);
}

TEST_F(EventInstanceTest, UnloadingABankFreesItsInstances) {
    Bank bank;
    ASSERT_EQ(
        AudioSystem::LoadBankMemory(R"({"name":"Other","events":[{"path":"event:/O","length":1}]})", &bank),
        Result::Ok);
    EventInstance o = AudioSystem::CreateInstance("event:/O");
    EventInstance loop = AudioSystem::CreateInstance("event:/Loop");
    o.Start();
    // The event is playing, but unloading does not wait for its end as Release would. The instance
    // from the fixture's bank is untouched.
    bank.Unload();
    EXPECT_FALSE(o.IsValid());
    EXPECT_TRUE(loop.IsValid());
    // A frame after the unload must run without the freed instance.
    engine->Step(kFrame);
    EXPECT_FALSE(AudioSystem::CreateInstance("event:/O").IsValid());
}

}  // namespace
