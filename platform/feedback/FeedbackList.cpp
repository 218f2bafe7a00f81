/*
 * Plays the feedbacks side by side, with one coroutine for each active one. Play computes the
 * times up front and hands them to PlayOneCR, which waits for each in turn and calls the feedback;
 * the handles kept in plays_ tell IsPlaying whether a round is still going.
 */
#include "platform/feedback/FeedbackList.h"

#include <algorithm>

#include "platform/engine/Guarded.h"
#include "platform/engine/Time.h"

namespace Platform {

void FeedbackList::Initialize() {
    for (auto& feedback : Feedbacks)
        if (feedback)
            Guarded(
                [&] {
                    return "FeedbackList on '" + Name() + "': initialising " + feedback->Label + " failed";
                },
                [&] { feedback->Initialization(*this); });
}

void FeedbackList::Play() {
    // Drops finished handles, so repeated plays do not pile them up.
    std::erase_if(plays_, [](const RoutineHandle& h) { return !h.IsRunning(); });
    for (std::size_t i = 0; i < Feedbacks.size(); ++i) {
        if (!Feedbacks[i] || !Feedbacks[i]->Active)
            continue;
        // The times are fixed here: changing a delay or repeat count later affects the next round
        // only, while Active is read again at each play.
        plays_.push_back(StartCoroutine(PlayOneCR(Ref<FeedbackList>(this), i, Feedbacks[i]->PlayTimes())));
    }
}

double FeedbackList::TotalDuration() const {
    double total = 0.0;
    for (const auto& feedback : Feedbacks)
        if (feedback)
            total = std::max(total, feedback->Span());
    return total;
}

bool FeedbackList::IsPlaying() const {
    return std::any_of(plays_.begin(), plays_.end(), [](const RoutineHandle& h) { return h.IsRunning(); });
}

// Waits are measured from the start of the play, not from the previous play, so repeats do not drift by
// a frame each.
Routine FeedbackList::PlayOneCR(Ref<FeedbackList> self, std::size_t index, std::vector<double> times) {
    const double start = Time::timeAsDouble();
    for (double at : times) {
        const double wait = at - (Time::timeAsDouble() - start);
        if (wait > 0.0) {
            co_await WaitForSeconds(wait);
            // The list may have been destroyed during the wait, so self is tested before it is
            // used again.
            if (!self)
                co_return;
        }
        // Looked up by index after each wait, since a pointer kept across it could outlive its
        // feedback.
        if (index >= self->Feedbacks.size() || !self->Feedbacks[index])
            co_return;
        Feedback& feedback = *self->Feedbacks[index];
        FeedbackList& list = *self;
        Guarded(
            [&] { return "FeedbackList on '" + list.Name() + "': playing " + feedback.Label + " failed"; },
            [&] { feedback.Play(list); });
    }
}

}  // namespace Platform
