/*
 * Turns a feedback's raw settings into usable timings and gates its two hooks on Active. PlayTimes
 * and Span share the same step, one play plus the gap after it, so they must change together.
 */
#include "platform/feedback/Feedback.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

float NonNegative(float value) {
    return std::isfinite(value) && value > 0.0f ? value : 0.0f;
}

}  // namespace

float Feedback::SafeDuration() const {
    return NonNegative(Duration());
}
float Feedback::SafeInitialDelay() const {
    return NonNegative(InitialDelay);
}
float Feedback::SafeDelayBetweenRepeats() const {
    return NonNegative(DelayBetweenRepeats);
}
int Feedback::SafeRepeats() const {
    return std::clamp(NumberOfRepeats, 0, kMaxRepeats);
}

std::vector<double> Feedback::PlayTimes() const {
    const double step = static_cast<double>(SafeDuration()) + SafeDelayBetweenRepeats();
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(SafeRepeats()) + 1);
    // The first play is k = 0, so there is one more time than repeats: delay 1, duration 0.5, gap
    // 0.5 and two repeats give 1, 2, 3, and Span gives 3.5.
    for (int k = 0; k <= SafeRepeats(); ++k)
        times.push_back(SafeInitialDelay() + k * step);
    return times;
}

double Feedback::Span() const {
    const double step = static_cast<double>(SafeDuration()) + SafeDelayBetweenRepeats();
    return SafeDuration() + static_cast<double>(SafeInitialDelay()) + step * SafeRepeats();
}

void Feedback::Initialization(FeedbackList& owner) {
    if (!Active)
        return;
    // Set before the hook runs, so an override can already use Owner().
    owner_ = &owner;
    CustomInitialization(owner);
}

void Feedback::Play(FeedbackList& owner) {
    if (!Active)
        return;
    owner_ = &owner;
    CustomPlayFeedback(owner);
}

}  // namespace Platform
