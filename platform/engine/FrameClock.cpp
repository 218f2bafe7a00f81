#include "platform/engine/FrameClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Platform {
namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool Positive(double v) {
    return std::isfinite(v) && v > 0.0;
}

}  // namespace

FrameClock::FrameClock() : realStart_(SteadySeconds()), utcStart_(std::chrono::system_clock::now()) {}

std::chrono::system_clock::time_point FrameClock::UtcNow() const {
    return utcStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                           std::chrono::duration<double>(unscaledTime_));
}

void FrameClock::SetUtcNow(std::chrono::system_clock::time_point now) {
    utcStart_ = now - std::chrono::duration_cast<std::chrono::system_clock::duration>(
                          std::chrono::duration<double>(unscaledTime_));
}

void FrameClock::Advance(double dt) {
    if (!(dt >= 0.0) || !std::isfinite(dt))
        dt = 0.0;
    ++frame_;
    unscaledDeltaTime_ = dt;
    unscaledTime_ += dt;
    // Capped before scaling: with the defaults and a scale of 2, a 0.5 s frame advances game time
    // by 2/3 s.
    deltaTime_ = std::min(dt, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
    fixedStepsThisFrame_ = 0;
    realtime_ = realClock_ ? SteadySeconds() - realStart_ : realtime_ + dt;
}

bool FrameClock::TakeFixedStep() {
    if (fixedAccumulator_ + kTimeEpsilon < fixedDeltaTime_) {
        // A step taken up to the epsilon early leaves the accumulator slightly negative; that debt
        // is dropped here.
        fixedAccumulator_ = std::max(fixedAccumulator_, 0.0);
        return false;
    }
    if (++fixedStepsThisFrame_ > kMaxFixedStepsPerFrame) {
        fixedAccumulator_ = 0.0;
        return false;
    }
    fixedAccumulator_ -= fixedDeltaTime_;
    return true;
}

void FrameClock::SetTimeScale(double scale) {
    if (std::isfinite(scale) && scale >= 0.0)
        timeScale_ = scale;
}

void FrameClock::SetFixedDeltaTime(double seconds) {
    if (Positive(seconds))
        fixedDeltaTime_ = seconds;
}

void FrameClock::SetMaximumDeltaTime(double seconds) {
    if (Positive(seconds))
        maximumDeltaTime_ = seconds;
}

}  // namespace Platform
