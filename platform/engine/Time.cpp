/*
 * Answers time queries from the frame clock of the current engine, which is looked up afresh on
 * each call, so no time is stored here. The float getters narrow the clock's value, and the
 * setters hand theirs on unchanged, leaving range checks to the clock.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"
#include "platform/engine/FrameClock.h"

namespace Platform {
namespace {

FrameClock& Clock() {
    return Engine::Current().Clock();
}

}  // namespace

float Time::time() {
    return static_cast<float>(Clock().Time());
}
// Float steps widen as time grows: near 100000 s neighbouring floats lie about 0.008 s apart, so
// long-running differences are better taken from this one.
double Time::timeAsDouble() {
    return Clock().Time();
}
float Time::deltaTime() {
    return static_cast<float>(Clock().DeltaTime());
}
float Time::unscaledTime() {
    return static_cast<float>(Clock().UnscaledTime());
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Clock().UnscaledDeltaTime());
}
double Time::realtimeSinceStartup() {
    return Clock().Realtime();
}
int Time::frameCount() {
    auto f = Clock().Frame();
    // Saturates at 2147483647, so the cast only sees values an int can hold.
    return f > 0x7fffffffULL ? 0x7fffffff : static_cast<int>(f);
}
float Time::timeScale() {
    return static_cast<float>(Clock().TimeScale());
}
void Time::SetTimeScale(float scale) {
    Clock().SetTimeScale(scale);
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Clock().FixedDeltaTime());
}
void Time::SetFixedDeltaTime(float seconds) {
    Clock().SetFixedDeltaTime(seconds);
}
float Time::maximumDeltaTime() {
    return static_cast<float>(Clock().MaximumDeltaTime());
}
void Time::SetMaximumDeltaTime(float seconds) {
    Clock().SetMaximumDeltaTime(seconds);
}

std::chrono::system_clock::time_point Time::UtcNow() {
    return Clock().UtcNow();
}
void Time::SetUtcNow(std::chrono::system_clock::time_point now) {
    Clock().SetUtcNow(now);
}

}  // namespace Platform
