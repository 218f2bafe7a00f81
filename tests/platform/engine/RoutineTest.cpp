/*
 * Drives coroutines through an engine that is stepped by hand and checks when each kind of wait
 * resumes, in what order, and what ends a routine early. StartCoroutine runs the body up to its
 * first suspension before it returns, so work ahead of the first wait is already counted when no
 * frame has been stepped. A capturing lambda is kept in a named local, because a coroutine refers
 * back to its closure and does not copy the captures; a lambda called in place takes what it needs
 * as parameters, which live in the coroutine frame.
 */
#include "platform/engine/Routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <type_traits>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "tests/platform/engine/Recorder.h"
#include "tests/support/Frames.h"

using namespace Platform;
using EngineTest::Journal;
using EngineTest::Recorder;

namespace {

using TestSupport::kFrame;

// Smallest component that can own routines. The type name matters: the exception test expects it
// at the head of the logged message.
struct Host : Component {
    std::string TypeName() const override { return "Host"; }
};

// Members are built in the order declared and destroyed in reverse. The object needs a live engine
// to be created in, and the journal outlives the engine, so a line written during engine teardown
// still has somewhere to go.
class RoutineTest : public ::testing::Test {
protected:
    Journal journal;
    EngineScope engine;
    GameObject& object = GameObject::Create("host");
    Host& host = object.AddComponent<Host>();
};

TEST_F(RoutineTest, FirstStepRunsSynchronouslyWithItsHandleAlreadySet) {
    RoutineHandle seen;
    bool ranFirstStep = false;
    auto body = [&]() -> Routine {
        // Read from inside the body, before StartCoroutine has returned, so the current handle has
        // to be set up ahead of the first step and not after it.
        seen = RoutineHandle::Current();
        ranFirstStep = true;
        co_await NextFrame{};
        journal.Add("second step");
    };
    RoutineHandle h = host.StartCoroutine(body());
    EXPECT_TRUE(ranFirstStep);
    EXPECT_TRUE(seen);
    EXPECT_EQ(seen, h);
    EXPECT_TRUE(h.IsRunning());
    // One step resumes the body, which then runs off its end, so the handle turns done within that
    // same step.
    engine->Step(kFrame);
    EXPECT_EQ(journal.lines, std::vector<std::string>{"second step"});
    EXPECT_TRUE(h.IsDone());
}

TEST_F(RoutineTest, RoutineWithoutWaitsEndsInsideStart) {
    auto body = [&]() -> Routine {
        journal.Add("ran");
        co_return;
    };
    // Without a suspension the whole body runs inside this call, and the handle comes back already
    // done with no frame stepped.
    RoutineHandle h = host.StartCoroutine(body());
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(journal.lines.size(), 1u);
}

// Wait and frame length are in seconds; expectedFrame is the frame count at resumption, where the
// first step of a fresh engine is frame 1.
struct SecondsCase {
    double wait;
    double frame;
    int expectedFrame;
};

TEST_F(RoutineTest, SecondsWaitResumesOnTheFirstFrameThatReachesIt) {
    const std::vector<SecondsCase> cases = {
        {0.1, kFrame, 3},  {0.0, kFrame, 1}, {kFrame, kFrame, 1}, {0.05, kFrame, 2},
        {1.0, kFrame, 30}, {0.5, 0.1, 5},    {0.3, 0.1, 3},       {2.0 / 30.0, kFrame, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("wait " + std::to_string(c.wait) + " with frames of " + std::to_string(c.frame));
        // A fresh engine for each row restarts the frame count, so an expected value does not
        // depend on the rows before it.
        EngineScope scope;
        auto& h = GameObject::Create("h").AddComponent<Host>();
        int resumedOn = -1;
        auto body = [&]() -> Routine {
            co_await WaitForSeconds(c.wait);
            resumedOn = Time::frameCount();
        };
        h.StartCoroutine(body());
        // The cap ends the loop if the wait does not resume; resumedOn then stays -1 and the
        // comparison fails. The longest row needs 30 frames.
        for (int i = 0; i < 100 && resumedOn < 0; ++i)
            scope->Step(c.frame);
        EXPECT_EQ(resumedOn, c.expectedFrame);
    }
}

TEST_F(RoutineTest, SecondsWaitCountsFromTheFrameItBeganIn) {
    // Five frames pass first, so a wait measured from engine start would already be over and
    // resume on frame 6. Counted from its own start it takes three more frames: 5 + 3 = 8.
    engine->StepFrames(5, kFrame);
    int resumedOn = -1;
    auto body = [&]() -> Routine {
        co_await WaitForSeconds(0.1);
        resumedOn = Time::frameCount();
    };
    host.StartCoroutine(body());
    engine->StepFrames(5, kFrame);
    EXPECT_EQ(resumedOn, 8);
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    // At scale zero, scaled time stands still, so the scaled wait is still pending after ten
    // frames while the realtime one resumes on frame 3 as usual.
    Time::SetTimeScale(0.0f);
    int scaled = -1, real = -1;
    auto scaledBody = [&]() -> Routine {
        co_await WaitForSeconds(0.1);
        scaled = Time::frameCount();
    };
    auto realBody = [&]() -> Routine {
        co_await WaitForSecondsRealtime(0.1);
        real = Time::frameCount();
    };
    host.StartCoroutine(scaledBody());
    host.StartCoroutine(realBody());
    engine->StepFrames(10, kFrame);
    EXPECT_EQ(real, 3);
    EXPECT_EQ(scaled, -1);
}

TEST_F(RoutineTest, NextFrameAndNullYieldExactlyOneFrame) {
    std::vector<int> frames;
    auto body = [&]() -> Routine {
        co_await NextFrame{};
        frames.push_back(Time::frameCount());
        co_await nullptr;
        frames.push_back(Time::frameCount());
    };
    host.StartCoroutine(body());
    // The body starts before frame 1, so its two waits end on frames 1 and 2. The third step would
    // expose an extra resumption.
    engine->StepFrames(3, kFrame);
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
}

TEST_F(RoutineTest, StartedDuringUpdateDoesNotResumeInTheSameFrame) {
    auto& r = GameObject::Create("r").AddComponent<Recorder>(journal, "r");
    bool started = false;
    r.onUpdate = [&](Recorder& self) {
        // Update runs again in the second frame; without this guard it would start another routine
        // there.
        if (started)
            return;
        started = true;
        self.StartCoroutine([](Journal& j) -> Routine {
            co_await NextFrame{};
            j.Add("resumed on " + std::to_string(Time::frameCount()));
        }(journal));
    };
    engine->StepFrames(2, kFrame);
    // The routine starts in the Update of frame 1, ahead of the point where routines resume, so a
    // same-frame resumption would have read "resumed on 1". The journal also holds the recorder's
    // own lines, hence a search and not a comparison.
    EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "resumed on 2"), journal.lines.end());
}

TEST_F(RoutineTest, WaitsResumeAtTheirPlaceInTheFrame) {
    auto& r = GameObject::Create("r").AddComponent<Recorder>(journal, "r");
    (void)r;
    auto next = [&]() -> Routine {
        co_await NextFrame{};
        journal.Add("next");
    };
    auto end = [&]() -> Routine {
        co_await WaitForEndOfFrame{};
        journal.Add("end");
    };
    // Started in the opposite order to the one expected, so the result can come from the kind of
    // wait and not from the start order.
    host.StartCoroutine(end());
    host.StartCoroutine(next());
    // Drops the lines written during set-up, leaving the journal to the one frame under test.
    journal.Take();
    engine->Step(kFrame);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"r:Start", "r:Update", "next", "r:LateUpdate", "end"}));
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    for (int i = 0; i < 4; ++i) {
        // n is taken by value, so each coroutine frame keeps its own number after the loop
        // variable has moved on.
        host.StartCoroutine([](Journal& j, int n) -> Routine {
            // Odd numbers resume on frame 1 and even ones on frame 2. Within a frame the start
            // order holds, which gives 1, 3 and then 0, 2.
            co_await WaitForSeconds(n % 2 == 0 ? 0.05 : 0.0);
            j.Add(std::to_string(n));
        }(journal, i));
    }
    engine->StepFrames(3, kFrame);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"1", "3", "0", "2"}));
}

// A predicate written in place inside co_await may not own anything (the compiler releases such a
// temporary twice); a named one may.
using OwningPredicate = decltype([held = std::make_shared<int>(1)] { return *held > 0; });
using BorrowingPredicate = decltype([held = static_cast<const int*>(nullptr)] { return held != nullptr; });
static_assert(!std::is_constructible_v<WaitUntil, OwningPredicate>);
static_assert(!std::is_constructible_v<WaitWhile, OwningPredicate>);
// The reference makes this an lvalue, as a named predicate would be; without it the trait tests a
// temporary. The borrowing predicate below captures a raw pointer, which owns nothing, so its
// temporary is accepted.
static_assert(std::is_constructible_v<WaitUntil, OwningPredicate&>);
static_assert(std::is_constructible_v<WaitUntil, BorrowingPredicate>);

TEST_F(RoutineTest, WaitUntilAndWhileAreTestedOncePerFrame) {
    int untilChecks = 0, whileChecks = 0;
    bool untilDone = false, whileDone = false;
    auto untilBody = [&]() -> Routine {
        co_await WaitUntil([&] { return ++untilChecks == 3; });
        untilDone = true;
    };
    auto whileBody = [&]() -> Routine {
        co_await WaitWhile([&] { return ++whileChecks < 2; });
        whileDone = true;
    };
    host.StartCoroutine(untilBody());
    host.StartCoroutine(whileBody());
    // Awaiting does not test the predicate; the first test comes with the first frame.
    EXPECT_EQ(untilChecks, 0);
    engine->Step(kFrame);
    EXPECT_EQ(untilChecks, 1);
    engine->Step(kFrame);
    EXPECT_TRUE(whileDone);
    EXPECT_FALSE(untilDone);
    // The until predicate turns true on its third test, in frame 3, and the while predicate turns
    // false on its second, in frame 2. Steps up to frame 7 leave both counts there, so a finished
    // wait is not tested again.
    engine->StepFrames(5, kFrame);
    EXPECT_EQ(untilChecks, 3);
    EXPECT_EQ(whileChecks, 2);
    EXPECT_TRUE(untilDone);
}

TEST_F(RoutineTest, NestedRoutineIsStoppedWithItsParent) {
    // Both ways of nesting: awaiting a Routine directly, and awaiting a started routine's handle.
    for (bool viaHandle : {false, true}) {
        SCOPED_TRACE(viaHandle ? "co_await StartCoroutine(...)" : "co_await routine");
        int innerTicks = 0;
        bool outerAfter = false;
        // This loop has no end of its own, so outerAfter could turn true only if stopping were
        // mistaken for the inner routine completing.
        auto inner = [&]() -> Routine {
            for (;;) {
                ++innerTicks;
                co_await NextFrame{};
            }
        };
        auto outer = [&]() -> Routine {
            if (viaHandle)
                co_await host.StartCoroutine(inner());
            else
                co_await inner();
            outerAfter = true;
        };
        RoutineHandle h = host.StartCoroutine(outer());
        EXPECT_EQ(innerTicks, 1);  // the inner first step ran at once
        engine->StepFrames(2, kFrame);
        EXPECT_EQ(innerTicks, 3);
        // Only the outer handle is stopped, yet the inner routine has to stop too, whichever way
        // it was nested. Left running, it would go from 3 ticks to 6.
        host.StopCoroutine(h);
        engine->StepFrames(3, kFrame);
        EXPECT_EQ(innerTicks, 3);
        EXPECT_FALSE(outerAfter);
        EXPECT_TRUE(h.IsDone());
    }
}

TEST_F(RoutineTest, OuterResumesWhenNestedRoutineEnds) {
    auto inner = [&]() -> Routine {
        co_await WaitForSeconds(0.1);
        journal.Add("inner done " + std::to_string(Time::frameCount()));
    };
    auto outer = [&]() -> Routine {
        co_await inner();
        journal.Add("outer done " + std::to_string(Time::frameCount()));
    };
    host.StartCoroutine(outer());
    engine->StepFrames(5, kFrame);
    // Both lines carry frame 3: the outer routine goes on in the frame its inner one ends, with no
    // frame added for the nesting.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"inner done 3", "outer done 3"}));
}

TEST_F(RoutineTest, OwnerDeactivatedOrDestroyedStopsItsRoutines) {
    struct Ending {
        const char* name;
        std::function<void(GameObject&)> end;
    };
    const std::vector<Ending> endings = {
        {"deactivated", [](GameObject& go) { go.SetActive(false); }},
        {"parent deactivated",
         [](GameObject& go) { go.GetTransform().Parent()->GetGameObject().SetActive(false); }},
        {"destroyed", [](GameObject& go) { Destroy(go); }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.name);
        EngineScope scope;
        auto& parent = GameObject::Create("parent");
        auto& go = GameObject::Create("go", parent.GetTransform());
        auto& h = go.AddComponent<Host>();
        int ticks = 0;
        RoutineHandle handle = h.StartCoroutine([](int& t) -> Routine {
            for (;;) {
                ++t;
                co_await NextFrame{};
            }
        }(ticks));
        scope->Step(kFrame);
        ending.end(go);
        scope->StepFrames(3, kFrame);
        // One tick comes from the start and one from the step before the ending. The bound leaves
        // room for a single further tick; a routine that ran on would reach 5.
        EXPECT_LE(ticks, 3);
        EXPECT_TRUE(handle.IsDone());
    }
}

TEST_F(RoutineTest, DisablingTheComponentAloneKeepsItsRoutinesRunning) {
    int ticks = 0;
    host.StartCoroutine([](int& t) -> Routine {
        for (;;) {
            ++t;
            co_await NextFrame{};
        }
    }(ticks));
    host.SetEnabled(false);
    engine->StepFrames(3, kFrame);
    // One tick at the start plus three frames. The object stays active and just the component is
    // disabled, which does not count as an ending.
    EXPECT_EQ(ticks, 4);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefusedWithWarning) {
    LogCapture log;
    object.SetActive(false);
    bool ran = false;
    // Calling the lambda creates the routine without running its body, so a refused start leaves
    // ran false. The handle handed back reads as done.
    RoutineHandle h = host.StartCoroutine([](bool& r) -> Routine {
        r = true;
        co_return;
    }(ran));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(h.IsDone());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, WaitingOnAnOperationYieldsAtLeastOnceEvenWhenAlreadyDone) {
    auto done = std::make_shared<AsyncOperation>();
    done->Finish();
    auto later = std::make_shared<AsyncOperation>();
    std::vector<std::string> order;
    // The pointer is passed by value, so the coroutine frame shares ownership of the operation
    // while it waits.
    host.StartCoroutine([](std::shared_ptr<AsyncOperation> op, std::vector<std::string>& o) -> Routine {
        co_await op;
        o.push_back("done op " + std::to_string(Time::frameCount()));
    }(done, order));
    host.StartCoroutine([](std::shared_ptr<AsyncOperation> op, std::vector<std::string>& o) -> Routine {
        co_await op;
        o.push_back("later op " + std::to_string(Time::frameCount()));
    }(later, order));
    EXPECT_TRUE(order.empty());
    engine->Step(kFrame);
    EXPECT_EQ(order, std::vector<std::string>{"done op 1"});
    engine->Step(kFrame);
    // Finished between frames 2 and 3. Resuming inside Finish would have recorded frame 2; the
    // expected 3 shows that the waiting routine picks it up in the next step.
    later->Finish();
    engine->Step(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"done op 1", "later op 3"}));
}

TEST_F(RoutineTest, AnythingWithIsDoneCanBeAwaited) {
    struct Request {
        bool finished = false;
        bool IsDone() const { return finished; }
    };
    // Request shares no base with AsyncOperation; having IsDone is enough. The flag is set by hand
    // and noticed at the next step.
    auto req = std::make_shared<Request>();
    bool resumed = false;
    host.StartCoroutine([](std::shared_ptr<Request> r, bool& out) -> Routine {
        co_await r;
        out = true;
    }(req, resumed));
    engine->StepFrames(3, kFrame);
    EXPECT_FALSE(resumed);
    req->finished = true;
    engine->Step(kFrame);
    EXPECT_TRUE(resumed);
}

TEST_F(RoutineTest, ExceptionEscapingRoutineIsLoggedWithComponentNameAndFrameGoesOn) {
    LogCapture log;
    int other = 0;
    host.StartCoroutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("bad step");
    }());
    // Started after the throwing routine, so it resumes behind it in frame 1. A count of 1 + 2 = 3
    // shows that the exception cost it no frame.
    host.StartCoroutine([](int& t) -> Routine {
        for (;;) {
            ++t;
            co_await NextFrame{};
        }
    }(other));
    engine->StepFrames(2, kFrame);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Host on 'host': exception in routine: bad step"));
    EXPECT_EQ(other, 3);
}

TEST_F(RoutineTest, RoutineMayStopItselfOrAllOfItsOwner) {
    int after = 0;
    RoutineHandle self = host.StartCoroutine([](Host& h, int& a) -> Routine {
        co_await NextFrame{};
        h.StopAllCoroutines();
        ++a;  // this step still finishes; the frame is freed once it suspends
        co_await NextFrame{};
        ++a;
    }(host, after));
    engine->StepFrames(3, kFrame);
    // Zero would mean the step was cut off at the stop call, and 2 would mean the routine resumed
    // after being stopped.
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(self.IsDone());
}

TEST_F(RoutineTest, EndOfFrameLoopResumesOncePerFrame) {
    int count = 0;
    host.StartCoroutine([](int& c) -> Routine {
        for (;;) {
            co_await WaitForEndOfFrame{};
            ++c;
        }
    }(count));
    engine->StepFrames(4, kFrame);
    // Each pass waits again while the end-of-frame waits are being resumed. That new wait must
    // hold until the next frame, or the count would pass 4.
    EXPECT_EQ(count, 4);
}

}  // namespace
