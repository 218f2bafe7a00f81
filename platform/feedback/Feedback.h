#pragma once
// One step of a feedback list: something that happens to the scene at set times (a move, a turn, a
// scale, a wiggle, a flicker, or whatever a game adds), owned by a FeedbackList.
//
// Timing. A played feedback runs at InitialDelay + k × (Duration() + DelayBetweenRepeats) seconds after
// the list's Play, for k = 0 .. NumberOfRepeats. A timing that is negative or not finite counts as 0, and
// repeats are capped at kMaxRepeats, so no wait is endless and no duration is NaN. An inactive feedback is
// neither initialised nor played, but its span still counts towards the list's total.
//
// Subclasses override Duration() when they take time, CustomInitialization for what must happen before
// the first play (reading start values, placing things) and CustomPlayFeedback for one play. TypeName()
// names the class for lookups by kind; Label is the feedback's text form in log lines.
#include <string>
#include <vector>

namespace Platform {

class FeedbackList;

class Feedback {
public:
    static constexpr int kMaxRepeats = 1000;

    Feedback() = default;
    virtual ~Feedback() = default;
    Feedback(const Feedback&) = delete;
    Feedback& operator=(const Feedback&) = delete;

    bool Active = true;
    std::string Label;
    float InitialDelay = 0.0f;
    int NumberOfRepeats = 0;
    float DelayBetweenRepeats = 0.0f;

    virtual std::string TypeName() const = 0;
    // Seconds one play takes (0 for an instant one).
    virtual float Duration() const { return 0.0f; }

    // The timings as they are used: negative or non-finite values read 0, repeats at most kMaxRepeats.
    float SafeDuration() const;
    float SafeInitialDelay() const;
    float SafeDelayBetweenRepeats() const;
    int SafeRepeats() const;
    // Seconds after Play at which each play runs, in order.
    std::vector<double> PlayTimes() const;
    // From Play to the end of the last play: duration + delay + (duration + gap) × repeats.
    double Span() const;

    // The list calls these; they do nothing while the feedback is inactive.
    void Initialization(FeedbackList& owner);
    void Play(FeedbackList& owner);

    // The list this feedback was last initialised or played by (none before).
    FeedbackList* Owner() const { return owner_; }

protected:
    virtual void CustomInitialization(FeedbackList& /*owner*/) {}
    virtual void CustomPlayFeedback(FeedbackList& owner) = 0;

private:
    FeedbackList* owner_ = nullptr;
};

}  // namespace Platform
