/*
 * Alternates a renderer's colour between flash and rest on a coroutine started through the owning
 * list. The rest colour is captured once, at initialisation or else at the first play, and later
 * plays reuse it.
 */
#include "platform/feedback/FlickerFeedback.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/feedback/FeedbackList.h"

namespace Platform {
namespace {

constexpr double kShortestPeriod = 1.0 / 30.0;

}  // namespace

void FlickerFeedback::CustomInitialization(FeedbackList& /*owner*/) {
    if (SpriteRenderer* renderer = BoundRenderer.Get()) {
        initialColor_ = renderer->color;
        haveInitial_ = true;
    }
}

void FlickerFeedback::CustomPlayFeedback(FeedbackList& owner) {
    SpriteRenderer* renderer = BoundRenderer.Get();
    if (!renderer)
        return;
    if (running_.IsRunning()) {
        // A stopped routine does not reach its own final reset, so the rest colour is put back
        // here, before any new flicker starts and even when the duration is 0.
        running_.Stop();
        renderer->color = initialColor_;
    }
    if (!haveInitial_) {
        initialColor_ = renderer->color;
        haveInitial_ = true;
    }
    const double period =
        std::isfinite(FlickerPeriod) && FlickerPeriod > 0.0f ? FlickerPeriod : kShortestPeriod;
    if (SafeDuration() <= 0.0f)
        return;
    running_ = owner.StartCoroutine(FlickerCR(renderer, initialColor_, FlickerColor, SafeDuration(), period));
}

Routine FlickerFeedback::FlickerCR(Ref<SpriteRenderer> renderer, glm::vec4 rest, glm::vec4 flash,
                                   double duration, double period) {
    const double start = Time::timeAsDouble();
    bool flashed = false;
    // The renderer can vanish during a wait, so the Ref is tested on each round.
    while (renderer && Time::timeAsDouble() - start < duration) {
        flashed = !flashed;
        renderer->color = flashed ? flash : rest;
        co_await WaitForSeconds(period);
    }
    // The loop can end on the flash: with duration 0.12 and period 0.05 the colour turns to flash
    // at 0, rest at 0.05 and flash at 0.10.
    if (renderer)
        renderer->color = rest;
}

}  // namespace Platform
