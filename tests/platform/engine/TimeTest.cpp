/*
 * Checks that the engine's calendar starts near the system clock, then moves only as frames are
 * stepped, and can be pinned to a given moment. Each test creates its own EngineScope, and the
 * calendar lives and ends with it.
 */
#include "platform/engine/Time.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/Engine.h"

using namespace Platform;
using namespace std::chrono_literals;

namespace {

TEST(TimeTest, UtcNowStartsNearTheSystemClockAndFollowsTheManualClock) {
    EngineScope engine;
    const auto start = Time::UtcNow();
    EXPECT_LT(std::chrono::abs(start - std::chrono::system_clock::now()), 5s);

    // The calendar moves only with the frames, by unscaled time: a slowed game still counts real days.
    Time::SetTimeScale(0.5f);
    // 30 frames of 0.1 s make 3 s; counted in scaled time they would make only 1.5.
    engine->StepFrames(30, 0.1);
    EXPECT_NEAR(std::chrono::duration<double>(Time::UtcNow() - start).count(), 3.0, 1e-3);
    EXPECT_EQ(Time::UtcNow(), Time::UtcNow());
}

TEST(TimeTest, SetUtcNowPinsTheCurrentFrameAndLaterFramesGoOn) {
    EngineScope engine;
    engine->StepFrames(10, 0.5);
    // The last second of a leap day: the 1.5 s step below carries the calendar into 1 March.
    const auto pinned = std::chrono::sys_days{std::chrono::year{2024} / 2 / 29} + 23h + 59min + 59s;
    Time::SetUtcNow(pinned);
    EXPECT_EQ(Time::UtcNow(), pinned);
    engine->Step(1.5);
    EXPECT_NEAR(std::chrono::duration<double>(Time::UtcNow() - pinned).count(), 1.5, 1e-6);
}

TEST(TimeTest, EachEngineHasItsOwnCalendar) {
    const auto pinned = std::chrono::sys_days{std::chrono::year{2000} / 1 / 1};
    {
        EngineScope engine;
        Time::SetUtcNow(pinned);
    }
    EngineScope next;
    EXPECT_NE(Time::UtcNow(), pinned);
}

}  // namespace
