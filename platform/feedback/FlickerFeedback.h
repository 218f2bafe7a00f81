#pragma once
// Flashes BoundRenderer's colour: FlickerColor and back every FlickerPeriod seconds for FlickerDuration
// seconds, on a routine of the list's object, ending on the colour the renderer had when the feedback
// was initialised (or, without an initialisation, when it was played). A second play during a flicker
// starts from the same colour, so flickers never leave the flash colour behind. Without a renderer,
// nothing. A period that is not above 0 or not finite reads one frame's worth (1/30 s).
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/feedback/Feedback.h"

namespace Platform {

class FlickerFeedback : public Feedback {
public:
    std::string TypeName() const override { return "FlickerFeedback"; }
    float Duration() const override { return FlickerDuration; }

    Ref<SpriteRenderer> BoundRenderer;
    glm::vec4 FlickerColor{1.0f, 0.1f, 0.1f, 1.0f};
    float FlickerDuration = 0.2f;
    float FlickerPeriod = 0.05f;

    const glm::vec4& InitialColor() const { return initialColor_; }

protected:
    void CustomInitialization(FeedbackList& owner) override;
    void CustomPlayFeedback(FeedbackList& owner) override;

private:
    static Routine FlickerCR(Ref<SpriteRenderer> renderer, glm::vec4 rest, glm::vec4 flash, double duration,
                             double period);
    bool haveInitial_ = false;
    glm::vec4 initialColor_{1.0f};
    RoutineHandle running_;
};

}  // namespace Platform
