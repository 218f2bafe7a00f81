#include "platform/engine/Time.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace Platform {

float Time::time() {
    return static_cast<float>(Engine::Current().time_);
}
double Time::timeAsDouble() {
    return Engine::Current().time_;
}
float Time::deltaTime() {
    return static_cast<float>(Engine::Current().deltaTime_);
}
float Time::unscaledTime() {
    return static_cast<float>(Engine::Current().unscaledTime_);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Engine::Current().unscaledDeltaTime_);
}
double Time::realtimeSinceStartup() {
    return Engine::Current().realtime_;
}
int Time::frameCount() {
    auto f = Engine::Current().frame_;
    return f > 0x7fffffffULL ? 0x7fffffff : static_cast<int>(f);
}
float Time::timeScale() {
    return static_cast<float>(Engine::Current().timeScale_);
}
void Time::SetTimeScale(float scale) {
    if (std::isfinite(scale) && scale >= 0.0f)
        Engine::Current().timeScale_ = scale;
}
float Time::fixedDeltaTime() {
    return static_cast<float>(Engine::Current().fixedDeltaTime_);
}
void Time::SetFixedDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f)
        Engine::Current().fixedDeltaTime_ = seconds;
}
float Time::maximumDeltaTime() {
    return static_cast<float>(Engine::Current().maximumDeltaTime_);
}
void Time::SetMaximumDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f)
        Engine::Current().maximumDeltaTime_ = seconds;
}

}  // namespace Platform
