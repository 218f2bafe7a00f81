/*
 * WigglePosition stores the resting place and an end time, Update writes rest plus offset each
 * frame, and End restores the rest, whether time ran out or the component was disabled.
 */
#include "platform/feedback/Wiggle.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/Time.h"

namespace Platform {

void Wiggle::WigglePosition(float duration) {
    const double seconds = std::isfinite(duration) && duration > 0.0f ? duration : 0.0;
    if (seconds <= 0.0)
        return;
    if (!wiggling_) {
        rest_ = GetTransform().LocalPosition();
        elapsed_ = 0.0;
        duration_ = seconds;
        wiggling_ = true;
        return;
    }
    // At 0.2 s into a 0.3 s wiggle, asking for 0.3 ends it at 0.5; asking for 0.05 changes
    // nothing.
    duration_ = std::max(duration_, elapsed_ + seconds);
}

void Wiggle::Update() {
    if (!wiggling_)
        return;
    elapsed_ += Time::deltaTime();
    if (elapsed_ >= duration_) {
        End();
        return;
    }
    const float turn = glm::two_pi<float>() * PositionFrequency * static_cast<float>(elapsed_);
    const glm::vec3 offset{std::sin(turn), std::cos(turn), std::sin(turn + glm::half_pi<float>())};
    GetTransform().SetLocalPosition(rest_ + PositionAmplitude * offset);
}

void Wiggle::OnDisable() {
    End();
}

void Wiggle::End() {
    // Disabling while idle must not move the object to an old rest_.
    if (!wiggling_)
        return;
    wiggling_ = false;
    GetTransform().SetLocalPosition(rest_);
}

}  // namespace Platform
