#pragma once
// The feedbacks of the battle's effect templates: the platform's moves, turns, scales, wiggles and
// flickers with a battle-object choice beside each target reference (which the injector reads to fill
// the reference for the action being played), and the four the battle adds: a stats update on a slot,
// a camera clip, and two placements.
//
// A choice of Skip (the default) leaves the template's reference as it is; a platform feedback without
// choices reads as all Skip. Templates are authored without knowing the fighters; FeedbackInjector binds
// them before the instance is initialised.
#include <functional>
#include <memory>
#include <string>

#include "battle/field/MonsterSlot.h"
#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/feedback/FlickerFeedback.h"
#include "platform/feedback/TransformFeedbacks.h"
#include "platform/feedback/WiggleFeedback.h"
#include "platform/vcam/VirtualCamera.h"

namespace Harrowlane::Core::Battle {

// Which object of the current action a reference stands for.
enum class BattleObject {
    Skip = 0,
    Self = 1,
    Target0 = 2,
    Target1 = 3,
    Target2 = 4,
    Target3 = 5,
    Background = 6
};

struct BattlePositionFeedback : Platform::PositionFeedback {
    BattleObject AnimatePositionTargetE = BattleObject::Skip;
    BattleObject InitialPositionTransformE = BattleObject::Skip;
    BattleObject DestinationPositionTransformE = BattleObject::Skip;
};

struct BattleRotationFeedback : Platform::RotationFeedback {
    BattleObject AnimateRotationTargetE = BattleObject::Skip;
};

struct BattleScaleFeedback : Platform::ScaleFeedback {
    BattleObject AnimateScaleTargetE = BattleObject::Skip;
};

struct BattleWiggleFeedback : Platform::WiggleFeedback {
    BattleObject TargetWiggleE = BattleObject::Skip;
};

struct BattleFlickerFeedback : Platform::FlickerFeedback {
    BattleObject BoundRendererTargetE = BattleObject::Skip;
};

// Raises a stats event on a slot when played: the damage text and the HP bar (HPEvent), the SP bar
// (SPEvent) or the attack animation (AttackEvent). The injector binds PlayEvents to the chosen slot.
class StatsUpdateFeedback : public Platform::Feedback {
public:
    std::string TypeName() const override { return "StatsUpdateFeedback"; }

    BattleObject EventTargetTransform = BattleObject::Skip;  // whose slot receives the event
    EventType eventType = EventType::HPEvent;
    std::function<void(EventType)> PlayEvents;

protected:
    void CustomPlayFeedback(Platform::FeedbackList& owner) override;
};

// Plays an animation clip on the feedback camera: parented to ParentTarget (none: detached), shown,
// looking at LookAtTarget when one is given; after the clip (resetCamAfterPlay) stopped, detached, its
// look-at cleared and hidden again. Without a clip it takes no time and does nothing.
class CameraClipFeedback : public Platform::Feedback {
public:
    std::string TypeName() const override { return "CameraClipFeedback"; }
    float Duration() const override { return animClip ? animClip->length : 0.0f; }

    bool resetCamAfterPlay = true;
    Platform::Ref<Platform::GameObject> feedbackCam;
    Platform::Ref<Platform::Animation> clipPlayer;
    Platform::Ref<Platform::VirtualCamera> vcFeedbackCam;
    std::shared_ptr<const Platform::AnimationClip> animClip;
    Platform::Ref<Platform::GameObject> ParentTarget;  // its transform
    BattleObject ParentTargetE = BattleObject::Skip;
    Platform::Ref<Platform::GameObject> LookAtTarget;  // its transform
    BattleObject LookAtTargetE = BattleObject::Skip;
    std::int32_t animSlot = 0;                                        // not read
    Platform::Ref<Platform::VirtualCamera> monsterSwapVirtualCamera;  // not read

protected:
    void CustomInitialization(Platform::FeedbackList& owner) override;
    void CustomPlayFeedback(Platform::FeedbackList& owner) override;

private:
    static Platform::Routine ResetCR(Platform::Ref<Platform::GameObject> cam,
                                     Platform::Ref<Platform::Animation> player,
                                     Platform::Ref<Platform::VirtualCamera> vcam, double seconds);
};

// Puts PlacementTarget at DestinationPositionTransform's world position when the effect is initialised.
class PlacePositionFeedback : public Platform::Feedback {
public:
    std::string TypeName() const override { return "PlacePositionFeedback"; }

    Platform::Ref<Platform::GameObject> PlacementTarget;
    BattleObject PlacementTargetE = BattleObject::Skip;
    Platform::Ref<Platform::GameObject> DestinationPositionTransform;
    BattleObject DestinationPositionTransformE = BattleObject::Skip;

protected:
    void CustomInitialization(Platform::FeedbackList& owner) override;
    void CustomPlayFeedback(Platform::FeedbackList&) override {}
};

// As PlacePositionFeedback, then turns the target to look at DestinationLookAtTransform. A missing
// destination or look-at is warned of and places nothing.
class PlacePositionLookAtFeedback : public Platform::Feedback {
public:
    std::string TypeName() const override { return "PlacePositionLookAtFeedback"; }

    Platform::Ref<Platform::GameObject> PlacementTarget;
    BattleObject PlacementTargetE = BattleObject::Skip;
    Platform::Ref<Platform::GameObject> DestinationPositionTransform;
    BattleObject DestinationPositionTransformE = BattleObject::Skip;
    Platform::Ref<Platform::GameObject> DestinationLookAtTransform;
    BattleObject DestinationLookAtTransformE = BattleObject::Skip;

protected:
    void CustomInitialization(Platform::FeedbackList& owner) override;
    void CustomPlayFeedback(Platform::FeedbackList&) override {}
};

}  // namespace Harrowlane::Core::Battle
