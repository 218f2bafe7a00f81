#pragma once
// Shakes TargetWiggle's object for WiggleDuration seconds (see Wiggle.h). Without a target, nothing.
#include <string>

#include "platform/engine/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/feedback/Wiggle.h"

namespace Platform {

class WiggleFeedback : public Feedback {
public:
    std::string TypeName() const override { return "WiggleFeedback"; }
    float Duration() const override { return WiggleDuration; }

    Ref<Wiggle> TargetWiggle;
    float WiggleDuration = 0.3f;

protected:
    void CustomPlayFeedback(FeedbackList& /*owner*/) override {
        if (Wiggle* wiggle = TargetWiggle.Get())
            wiggle->WigglePosition(SafeDuration());
    }
};

}  // namespace Platform
