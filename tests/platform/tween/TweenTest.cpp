/*
 * Steps an engine in frames of 0.1 s and checks the numbers that tweens write. The easing curves
 * are tested alone, as plain functions of progress; most other tests build tweens with the
 * fixture's Linear helper, which reads and writes one shared value and counts completions, so a
 * test makes a tween, runs frames and compares both. Sequences, loops, delays, time scale, kills
 * and destroyed targets are covered this way. Making a tween changes no value by itself; frames
 * have to run.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/tween/Ease.h"

using namespace Platform;

namespace {

constexpr double kTenth = 0.1;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Samples that can be worked by hand: InOutQuad at 0.75 is 1 - 2 * 0.25 * 0.25 = 0.875, InOutCubic
// at 0.25 is 4 * 0.25^3 = 0.0625. The Back curves leave the range 0..1, so clamping applies to the
// progress and not to the result.
TEST(EaseTest, ValuesAtFixedTimes) {
    // NaN fails ordered comparisons and can slip through a plain clamp; the table expects it to
    // count as progress 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const EaseCase cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.29289f},
        {Ease::OutSine, 0.5f, 0.70711f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InBack, 0.5f, -0.08770f},
        {Ease::OutBack, 0.5f, 1.08770f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        // Every curve is pinned at both ends, and out-of-range progress is clamped.
        {Ease::OutElastic, 0.0f, 0.0f},
        {Ease::OutElastic, 1.0f, 1.0f},
        {Ease::OutBack, 1.0f, 1.0f},
        {Ease::InOutBack, 0.0f, 0.0f},
        {Ease::OutQuad, -1.0f, 0.0f},
        {Ease::OutQuad, 2.0f, 1.0f},
        {Ease::InQuad, nan, 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-4f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

class TweenTest : public ::testing::Test {
protected:
    EngineScope engine;
    float value = 0.0f;
    int completions = 0;

    // Linear easing makes the expected value plain arithmetic: start + (end - start) * elapsed /
    // duration. The callbacks capture the fixture, so two tweens made here write the same value
    // and add to the same completions.
    TweenPtr Linear(float end, float duration) {
        auto t = Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
        t->SetEase(Ease::Linear).OnComplete([this] { ++completions; });
        return t;
    }
    void Frames(int n) { engine->StepFrames(n, kTenth); }
};

TEST_F(TweenTest, AdvancesOnTheFramesAfterItWasMadeAndCompletesOnce) {
    auto t = Linear(1.0f, 1.0f);
    Frames(4);
    EXPECT_NEAR(value, 0.4f, 1e-5f);
    EXPECT_TRUE(t->IsPlaying());
    Frames(6);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t->IsActive());
    Frames(5);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, MadeDuringAFrameItWaitsForTheNext) {
    GameObject& host = GameObject::Create("host");
    TweenPtr t;
    struct Maker : Component {
        std::function<void()> onUpdate;
        void Update() override {
            // Empties onUpdate before calling it, so the tween is made in the first frame and not
            // again in each later one.
            if (onUpdate)
                std::exchange(onUpdate, {})();
        }
    };
    host.AddComponent<Maker>().onUpdate = [&] { t = Linear(1.0f, 1.0f); };
    Frames(1);
    ASSERT_TRUE(t);
    EXPECT_FLOAT_EQ(value, 0.0f);  // not stepped in the frame that made it
    Frames(10);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
}

struct StopCase {
    const char* name;
    void (*stop)(Tween&);
    float value;
    int completions;
    bool active;
};

TEST_F(TweenTest, KillStopsSilentlyWhileCompleteJumpsToTheEnd) {
    const StopCase cases[] = {
        {"kill", [](Tween& t) { t.Kill(); }, 1.0f, 0, false},
        {"kill completing", [](Tween& t) { t.Kill(true); }, 2.0f, 1, false},
        {"complete", [](Tween& t) { t.Complete(); }, 2.0f, 1, false},
        {"pause", [](Tween& t) { t.Pause(); }, 1.0f, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        value = 0.0f;
        completions = 0;
        auto t = Linear(2.0f, 1.0f);
        Frames(2);
        ASSERT_NEAR(value, 0.4f, 1e-5f);
        Frames(3);
        // Half way: 5 of 10 frames towards 2.0 gives 1.0, so staying put and jumping to the end
        // show different values.
        c.stop(*t);
        Frames(10);  // nothing moves or completes afterwards
        EXPECT_NEAR(value, c.value, 1e-5f);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(t->IsActive(), c.active);
        t->Kill();
    }
}

TEST_F(TweenTest, UnscaledTimeRunsWhileTheGameIsPaused) {
    float menu = 0.0f;
    auto scaled = Linear(1.0f, 1.0f);
    auto unscaled = Tweens::To([&] { return menu; }, [&](float v) { menu = v; }, 1.0f, 1.0f);
    // SetUpdate(true) puts this tween on unscaled time, which runs on when the scale is 0.
    unscaled->SetEase(Ease::Linear).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(menu, 1.0f);
    EXPECT_FALSE(unscaled->IsActive());
    EXPECT_FLOAT_EQ(value, 0.0f);
    EXPECT_TRUE(scaled->IsPlaying());
    Time::SetTimeScale(1.0f);
    Frames(10);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayIsOver) {
    auto t = Linear(1.0f, 1.0f);
    t->SetDelay(0.5f);
    Frames(3);
    value = 0.5f;  // moved by something else while the tween waits
    Frames(2);     // the delay ends: the tween starts from 0.5
    EXPECT_FLOAT_EQ(value, 0.5f);
    // Half of the way from 0.5 to 1: 0.5 + 0.5 * 0.5 = 0.75. A start value read at creation would
    // give 0.5.
    Frames(5);
    EXPECT_NEAR(value, 0.75f, 1e-5f);
    Frames(5);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, LoopsRestartOrYoyoAndInfiniteOnesNeverComplete) {
    struct Case {
        LoopType type;
        // Passes in total, not repeats after the first; -1 runs without end.
        int loops;
        std::vector<float> expected;  // after each second half (0.5 s, 1 s, ... 2.5 s)
        int completions;
    };
    // At 1 s the first pass is over and the value belongs to the next one: Restart is back at 0,
    // while Yoyo turns round at 1. Two Yoyo passes therefore finish at the start value, 0.
    const Case cases[] = {
        {LoopType::Restart, 2, {0.5f, 0.0f, 0.5f, 1.0f, 1.0f}, 1},
        {LoopType::Yoyo, 2, {0.5f, 1.0f, 0.5f, 0.0f, 0.0f}, 1},
        {LoopType::Yoyo, -1, {0.5f, 1.0f, 0.5f, 0.0f, 0.5f}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        value = 0.0f;
        completions = 0;
        auto t = Linear(1.0f, 1.0f);
        t->SetLoops(c.loops, c.type);
        std::vector<float> seen;
        for (int i = 0; i < 5; ++i) {
            Frames(5);
            // Rounded to three decimals, since the vectors are compared exactly and 0.1 s steps
            // leave small float errors.
            seen.push_back(std::round(value * 1000.0f) / 1000.0f);
        }
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(completions, c.completions);
        t->Kill();
    }
}

TEST_F(TweenTest, SequencePlaysItemsInOrderAndEachStartsWhereThePreviousEnded) {
    std::vector<std::string> journal;
    auto first = Linear(1.0f, 0.5f);
    // Made while value is 0, yet it must run from 1 to 3: its start is read when its turn comes.
    auto second = Linear(3.0f, 0.5f);
    float side = 0.0f;
    auto joined = Tweens::To([&] { return side; }, [&](float v) { side = v; }, 1.0f, 0.5f);
    joined->SetEase(Ease::Linear);
    auto seq = Tweens::NewSequence();
    seq->Append(first)
        .AppendCallback([&] { journal.push_back("after first at " + std::to_string(value)); })
        .AppendInterval(0.5f)
        .Append(second)
        .Join(joined)
        .OnComplete([&] { journal.push_back("done"); });
    // 0.5 for first, 0.5 for the interval, 0.5 for second; joined runs beside second and the
    // callback takes no time.
    EXPECT_FLOAT_EQ(seq->Duration(), 1.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 1u);  // the items play inside the sequence
    Frames(5);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(completions, 1);  // an item's own completion runs inside the sequence
    Frames(5);                  // the interval
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_NEAR(side, 0.0f, 1e-6f);
    // 0.2 s of 0.5 s is 0.4 of the way: 1 + 2 * 0.4 = 1.8, and 0.4 for the joined tween.
    Frames(2);
    EXPECT_NEAR(value, 1.8f, 1e-4f);
    EXPECT_NEAR(side, 0.4f, 1e-4f);
    Frames(3);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_FLOAT_EQ(side, 1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"after first at 1.000000", "done"}));
    // One from first and one from second; the joined tween and the sequence do not add to this
    // counter.
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTest, KillingASequenceSilencesItsItems) {
    auto first = Linear(1.0f, 1.0f);
    int called = 0;
    auto seq = Tweens::NewSequence();
    seq->Append(first).AppendCallback([&] { ++called; });
    Frames(5);
    seq->Kill();
    Frames(10);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectStopsSilently) {
    GameObject& go = GameObject::Create("moving");
    auto t = Tweens::MoveTo(go.GetTransform(), {10.0f, 0.0f, 0.0f}, 1.0f);
    t->SetEase(Ease::Linear);
    int done = 0;
    t->OnComplete([&] { ++done; });
    Frames(5);
    EXPECT_NEAR(go.GetTransform().LocalPosition().x, 5.0f, 1e-4f);
    // Destroyed with 0.5 s left; the ten frames that follow would have finished the tween.
    Destroy(go);
    Frames(10);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(done, 0);
}

// The pattern of a screen fade: a new fade kills the running one where it stands and starts from its
// own start value; the killed one never reports completion.
TEST_F(TweenTest, AFadeReplacingARunningFadeStartsFromItsOwnValue) {
    glm::vec4 colour{0.2f, 0.3f, 0.4f, 0.0f};
    std::vector<std::string> journal;
    TweenPtr running;
    auto fade = [&](float from, float to, const char* name) {
        // Set before the old fade is killed, which works because Kill() leaves the value as it
        // stands.
        colour.a = from;
        if (running)
            running->Kill();
        running = Tweens::FadeTo([&] { return colour; }, [&](glm::vec4 c) { colour = c; }, to, 1.0f);
        // name is captured by value, as the callback runs after this lambda has returned.
        running->OnComplete([&journal, name] { journal.push_back(name); });
    };
    fade(0.0f, 1.0f, "in");
    Frames(4);
    EXPECT_GT(colour.a, 0.0f);
    fade(1.0f, 0.0f, "out");
    EXPECT_FLOAT_EQ(colour.a, 1.0f);
    Frames(9);
    EXPECT_GT(colour.a, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(colour.a, 0.0f);
    EXPECT_EQ(colour.r, 0.2f);  // only the alpha moves
    EXPECT_EQ(journal, std::vector<std::string>{"out"});
}

}  // namespace
