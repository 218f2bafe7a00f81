/*
 * Each play resolves its target, writes the end value at once when SafeDuration() is zero, and
 * otherwise starts a tween and returns. Position and rotation tweens work through lambdas holding
 * a Ref, tested on every call because the target may be destroyed mid-tween.
 */
#include "platform/feedback/TransformFeedbacks.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tween.h"

namespace Platform {

void PositionFeedback::CustomPlayFeedback(FeedbackList& /*owner*/) {
    GameObject* target = AnimatePositionTarget.Get();
    if (!target)
        return;
    Transform& moved = target->GetTransform();
    // Runs before the destination check, so a start without a destination still takes effect.
    if (GameObject* from = InitialPositionTransform.Get())
        moved.SetPosition(from->GetTransform().Position());
    GameObject* to = DestinationPositionTransform.Get();
    if (!to)
        return;
    // Sampled once: a destination object that moves during the tween is not followed.
    const glm::vec3 end = to->GetTransform().Position();
    if (SafeDuration() <= 0.0f) {
        moved.SetPosition(end);
        return;
    }
    Ref<GameObject> handle(target);
    auto get = [handle] { return handle ? handle->GetTransform().Position() : glm::vec3(0.0f); };
    auto set = [handle](glm::vec3 p) {
        if (handle)
            handle->GetTransform().SetPosition(p);
    };
    Tweens::To(get, set, end, SafeDuration())->SetEase(Curve).LinkTo(*target);
}

void RotationFeedback::CustomPlayFeedback(FeedbackList& /*owner*/) {
    GameObject* target = AnimateRotationTarget.Get();
    if (!target)
        return;
    Transform& turned = target->GetTransform();
    const glm::quat start = turned.LocalRotation();
    const glm::quat goal = Quaternion::Euler(DestinationRotation);
    if (SafeDuration() <= 0.0f) {
        turned.SetLocalRotation(goal);
        return;
    }
    Ref<GameObject> handle(target);
    // Tweens a 0 to 1 fraction and slerps from the rotation captured at play time. Slerp takes the
    // shorter arc, so from 0 degrees a goal of 270 about one axis turns back 90.
    auto set = [handle, start, goal](float t) {
        if (handle)
            handle->GetTransform().SetLocalRotation(glm::slerp(start, goal, t));
    };
    Tweens::To([] { return 0.0f; }, set, 1.0f, SafeDuration())->SetEase(Curve).LinkTo(*target);
}

void ScaleFeedback::CustomPlayFeedback(FeedbackList& /*owner*/) {
    GameObject* target = AnimateScaleTarget.Get();
    if (!target)
        return;
    if (SafeDuration() <= 0.0f) {
        target->GetTransform().SetLocalScale(DestinationScale);
        return;
    }
    Tweens::ScaleTo(target->GetTransform(), DestinationScale, SafeDuration())->SetEase(Curve);
}

}  // namespace Platform
