#pragma once
// The root component of every effect template: plays the template's feedback list (found on the same
// object on first use and kept). Playback instantiates the template, has the injector bind it to the
// action's monsters, then initialises it (placements happen here), plays it and waits its total duration
// before destroying the instance. Without a feedback list every call is quiet and the duration is 0.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/feedback/FeedbackList.h"

namespace Harrowlane::Core::Battle {

class EffectPlayer : public Platform::Component {
public:
    std::string TypeName() const override { return "EffectPlayer"; }

    Platform::Ref<Platform::FeedbackList> feedbacksObj;

    Platform::FeedbackList* Feedbacks();
    void InitEffect();
    void PlayEffect();
    // The longest feedback span and a 0.2 s tail, so the last move is seen to land; 0 for no feedbacks.
    double GetTotalDuration();
};

}  // namespace Harrowlane::Core::Battle
