#include "tests/support/Frames.h"

#include <thread>

#include "platform/engine/Engine.h"

namespace TestSupport {

namespace {

// Long enough to hand the core to the peer's and the transfer's threads, short against a loopback
// round trip, so a wait ends within a frame or two of the answer.
constexpr auto kPause = std::chrono::microseconds(100);

}  // namespace

bool FramesUntil(const std::function<bool()>& done, const FrameLimits& limits) {
    auto& engine = Platform::Engine::Current();
    const auto deadline = std::chrono::steady_clock::now() + limits.RealTime;
    int clockFrames = 0;
    for (;;) {
        const bool held = limits.HoldClock && limits.HoldClock();
        engine.Step(held ? 0.0 : limits.Delta);
        if (done())
            return true;
        if (!held && ++clockFrames >= limits.MaxFrames)
            return false;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kPause);
    }
}

void FramesAWhile(std::chrono::milliseconds realTime) {
    FramesUntil([] { return false; }, {.RealTime = realTime});
}

void RunFrames(int count) {
    Platform::Engine::Current().StepFrames(count, kFrame);
}

}  // namespace TestSupport
