#pragma once
// Frames for tests: the frame length every test steps with, and the one loop that runs frames until a
// condition holds.
//
// Tests run the engine on its manual clock: a frame advances the clock by exactly the delta it is given,
// so whatever a test reads off the clock is the same on every machine. Tests of the engine alone step it
// themselves (Engine::Step, StepFrames, StepUntil with kFrame) and never wait.
//
// Tests that talk to loopback peers over real sockets are the one exception to "no real time": the bytes
// travel on other threads and take the time they take, and no number of frames makes them arrive sooner.
// FramesUntil steps the current engine frame by frame as the client would, so everything the client does
// still happens inside a frame, and gives up after a real-time cap rather than a frame count. Between
// frames it sleeps briefly: a loop that spins would compete for the CPU with the very threads it waits
// for. Where a test measures on the clock something that waits on the network (latencies), it holds the
// clock while that I/O is under way (FrameLimits::HoldClock), so the wait adds nothing to what it reads.
//
// Typical use:
//     client.Connect(peer.Url());
//     ASSERT_TRUE(TestSupport::FramesUntil([&] { return connected; }));
//     TestSupport::FramesAWhile();  // then check that nothing more came
#include <chrono>
#include <functional>
#include <limits>

namespace TestSupport {

// One frame on the manual clock.
inline constexpr double kFrame = 1.0 / 30.0;

struct FrameLimits {
    // What a frame adds to the clock.
    double Delta = kFrame;
    // Gives up once this much real time has passed.
    std::chrono::milliseconds RealTime{5000};
    // Gives up after this many frames that advanced the clock.
    int MaxFrames = std::numeric_limits<int>::max();
    // Asked before every frame; while it holds, frames advance the clock by nothing and count for nothing
    // against MaxFrames. Empty: never held.
    std::function<bool()> HoldClock{};
};

// Limits of real time alone.
inline FrameLimits Within(std::chrono::milliseconds realTime) {
    FrameLimits limits;
    limits.RealTime = realTime;
    return limits;
}

// Steps the current engine until done() holds after a frame; false when a limit ran out first. At least
// one frame runs.
bool FramesUntil(const std::function<bool()>& done, const FrameLimits& limits = {});

// Frames for a while of real time, for checks that something does not happen.
void FramesAWhile(std::chrono::milliseconds realTime = std::chrono::milliseconds(200));

// A few frames of kFrame on the current engine, without waiting for anything.
void RunFrames(int count);

}  // namespace TestSupport
