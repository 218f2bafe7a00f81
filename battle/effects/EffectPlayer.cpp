/*
 * Finds the feedback list on first use and passes calls on to it; a lookup that found nothing is
 * repeated next time.
 */
#include "battle/effects/EffectPlayer.h"

namespace Harrowlane::Core::Battle {

namespace {
constexpr double kTail = 0.2;
}

Platform::FeedbackList* EffectPlayer::Feedbacks() {
    if (!feedbacksObj)
        feedbacksObj = GetComponent<Platform::FeedbackList>();
    return feedbacksObj.Get();
}

void EffectPlayer::InitEffect() {
    if (auto* list = Feedbacks())
        list->Initialize();
}

void EffectPlayer::PlayEffect() {
    if (auto* list = Feedbacks())
        list->Play();
}

double EffectPlayer::GetTotalDuration() {
    auto* list = Feedbacks();
    // An empty list skips the tail too, so a Plain template costs no wait.
    if (!list || list->Feedbacks.empty())
        return 0.0;
    return list->TotalDuration() + kTail;
}

}  // namespace Harrowlane::Core::Battle
