/*
 * Plays a FeedbackList inside an engine whose frames are stepped by hand, and checks when its
 * feedbacks play, how delays, durations and repeats add up, and what ends a play. A recording
 * feedback appends the clock to a vector each time it plays. The tests add such feedbacks with
 * chosen timings, start the list, step frames and compare the recorded times with the expected
 * ones, allowing a play to come up to one frame late.
 */
#include "platform/feedback/FeedbackList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "support/Frames.h"

using namespace Platform;
using TestSupport::kFrame;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Notes the clock at each play and whether it was initialised.
class Probe : public Feedback {
public:
    // The vector is held by reference, so it has to exist for as long as the probe can still play.
    // Probes may share one vector, which then holds their plays in the order they happened.
    explicit Probe(std::vector<double>& plays, float duration = 0.0f) : plays_(plays), duration_(duration) {}
    std::string TypeName() const override { return "Probe"; }
    float Duration() const override { return duration_; }
    int initialised = 0;

protected:
    void CustomInitialization(FeedbackList&) override { ++initialised; }
    void CustomPlayFeedback(FeedbackList&) override { plays_.push_back(Time::timeAsDouble()); }

private:
    std::vector<double>& plays_;
    float duration_;
};

class FeedbackListTest : public ::testing::Test {
protected:
    // Declared first, so the engine exists before the object and the list are created in it and is
    // torn down after the other members.
    EngineScope engine;
    GameObject& go = GameObject::Create("effect");
    FeedbackList& list = go.AddComponent<FeedbackList>();
    std::vector<double> plays;

    Probe& Add(float duration, float delay, int repeats, float gap) {
        auto& p = list.Add<Probe>(plays, duration);
        p.InitialDelay = delay;
        p.NumberOfRepeats = repeats;
        p.DelayBetweenRepeats = gap;
        return p;
    }
    // Plays the list and steps until `seconds` have passed; the play times come back relative to Play.
    std::vector<double> PlayFor(double seconds) {
        const double start = Time::timeAsDouble();
        list.Play();
        // The extra frame lets a play that is due right at the end still fall inside the run. Were
        // a frame 0.25 s, 0.6 s would give 3 + 1 = 4 steps.
        engine->StepFrames(static_cast<int>(std::ceil(seconds / kFrame)) + 1, kFrame);
        std::vector<double> relative;
        for (double t : plays)
            relative.push_back(t - start);
        return relative;
    }
};

struct TimingCase {
    const char* name;
    float duration, delay;
    int repeats;
    float gap;
    std::vector<double> expected;
};

TEST_F(FeedbackListTest, PlaysEachFeedbackAtItsDelayAndRepeats) {
    // Repeats are spaced by duration plus gap, counted from the first play. In "delayed repeats"
    // that is 1.0 + 0.25 = 1.25, so the plays come at 0.5, 1.75 and 3.0.
    const TimingCase cases[] = {
        {"once at once", 0.5f, 0.0f, 0, 0.0f, {0.0}},
        {"delayed repeats", 1.0f, 0.5f, 2, 0.25f, {0.5, 1.75, 3.0}},
        {"instant repeats with a gap", 0.0f, 0.2f, 2, 0.5f, {0.2, 0.7, 1.2}},
        {"negative timings count as 0", -1.0f, -2.0f, 1, -0.5f, {0.0, 0.0}},
        {"not finite timings count as 0", kNaN, kInf, 1, kNaN, {0.0, 0.0}},
        {"negative repeats play once", 0.2f, 0.0f, -3, 0.0f, {0.0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.Feedbacks.clear();
        plays.clear();
        Add(c.duration, c.delay, c.repeats, c.gap);
        // Runs half a second past the last expected play, so a surplus play in that time makes the
        // sizes differ.
        const auto got = PlayFor(c.expected.back() + 0.5);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_GE(got[i], c.expected[i] - 1e-9) << "play " << i;
            EXPECT_LT(got[i], c.expected[i] + kFrame + 1e-9) << "play " << i;
        }
    }
}

TEST_F(FeedbackListTest, RepeatsAreCappedSoAPlayEnds) {
    // With no duration, delay or gap the repeats take no time, so only the cap limits their
    // number. The first play is not a repeat, hence the + 1 below.
    Add(0.0f, 0.0f, std::numeric_limits<int>::max(), 0.0f);
    PlayFor(0.1);
    EXPECT_EQ(plays.size(), static_cast<std::size_t>(Feedback::kMaxRepeats) + 1);
    EXPECT_FALSE(list.IsPlaying());
}

TEST_F(FeedbackListTest, TotalDurationIsTheLongestSpan) {
    EXPECT_DOUBLE_EQ(list.TotalDuration(), 0.0);
    Add(0.3f, 0.0f, 0, 0.0f);
    Add(1.0f, 0.5f, 2, 0.25f);  // 1 + 0.5 + 1.25 x 2
    EXPECT_NEAR(list.TotalDuration(), 4.0, 1e-6);
    // Timings that are not finite count as 0, so even 2^30 repeats span nothing and the longest
    // stays at 4.0.
    Add(kNaN, kInf, 1 << 30, kNaN);
    EXPECT_TRUE(std::isfinite(list.TotalDuration()));
    EXPECT_NEAR(list.TotalDuration(), 4.0, 1e-6);
}

TEST_F(FeedbackListTest, InactiveFeedbacksAreNeitherInitialisedNorPlayed) {
    auto& on = Add(0.0f, 0.0f, 0, 0.0f);
    std::vector<double> offPlays;
    auto& off = list.Add<Probe>(offPlays);
    off.Active = false;
    list.Initialize();
    PlayFor(0.2);
    EXPECT_EQ(on.initialised, 1);
    EXPECT_EQ(plays.size(), 1u);
    EXPECT_EQ(off.initialised, 0);
    EXPECT_TRUE(offPlays.empty());
}

TEST_F(FeedbackListTest, PlaysStillToComeStopWithTheListsObject) {
    Add(0.0f, 0.0f, 3, 0.5f);
    list.Play();
    engine->StepFrames(3, kFrame);
    ASSERT_EQ(plays.size(), 1u);
    // The repeats due at 0.5, 1.0 and 1.5 are still outstanding when the object goes inactive.
    go.SetActive(false);
    engine->StepFrames(60, kFrame);
    EXPECT_EQ(plays.size(), 1u);
    EXPECT_FALSE(list.IsPlaying());
}

}  // namespace
