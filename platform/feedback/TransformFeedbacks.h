#pragma once
// The feedbacks that move, turn and scale an object, each tweened (Platform::Tweens) over its duration
// and linked to the object, so a tween never writes into an object that is gone. A feedback without its
// target does nothing when played.
//
// PositionFeedback: AnimatePositionTarget goes from InitialPositionTransform's world position (where it
// stands when none is given) to DestinationPositionTransform's (it only jumps to the start when none is
// given). RotationFeedback: AnimateRotationTarget turns to the local angles DestinationRotation.
// ScaleFeedback: AnimateScaleTarget grows or shrinks to the local scale DestinationScale. A duration of 0
// (or one that is negative or not finite) sets the end at once.
//
// The references are object handles; those named "…Transform" stand for the object's transform.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/tween/Ease.h"

namespace Platform {

class PositionFeedback : public Feedback {
public:
    std::string TypeName() const override { return "PositionFeedback"; }
    float Duration() const override { return AnimatePositionDuration; }

    Ref<GameObject> AnimatePositionTarget;
    Ref<GameObject> InitialPositionTransform, DestinationPositionTransform;
    float AnimatePositionDuration = 0.2f;
    Ease Curve = Ease::InOutQuad;

protected:
    void CustomPlayFeedback(FeedbackList& owner) override;
};

class RotationFeedback : public Feedback {
public:
    std::string TypeName() const override { return "RotationFeedback"; }
    float Duration() const override { return AnimateRotationDuration; }

    Ref<GameObject> AnimateRotationTarget;
    glm::vec3 DestinationRotation{0.0f};  // local Euler angles, degrees
    float AnimateRotationDuration = 0.2f;
    Ease Curve = Ease::InOutQuad;

protected:
    void CustomPlayFeedback(FeedbackList& owner) override;
};

class ScaleFeedback : public Feedback {
public:
    std::string TypeName() const override { return "ScaleFeedback"; }
    float Duration() const override { return AnimateScaleDuration; }

    Ref<GameObject> AnimateScaleTarget;
    glm::vec3 DestinationScale{1.0f};
    float AnimateScaleDuration = 0.2f;
    Ease Curve = Ease::InOutQuad;

protected:
    void CustomPlayFeedback(FeedbackList& owner) override;
};

}  // namespace Platform
