/*
 * Carries out the battle's own feedbacks once the injector has filled their references.
 * Initialisation resolves the camera's components and performs both placements, while playing
 * raises the stats event or starts the camera clip. An unset reference ends a call early, with a
 * warning in the case of placements.
 */
#include "battle/effects/BattleFeedbacks.h"

#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/feedback/FeedbackList.h"

namespace Harrowlane::Core::Battle {

using Platform::Log;

void StatsUpdateFeedback::CustomPlayFeedback(Platform::FeedbackList&) {
    if (PlayEvents)
        PlayEvents(eventType);
}

void CameraClipFeedback::CustomInitialization(Platform::FeedbackList&) {
    // Needs feedbackCam bound beforehand; without it the player and the virtual camera are not
    // resolved here.
    if (Platform::GameObject* cam = feedbackCam.Get()) {
        vcFeedbackCam = cam->GetComponent<Platform::VirtualCamera>();
        clipPlayer = cam->GetComponent<Platform::Animation>();
    }
}

void CameraClipFeedback::CustomPlayFeedback(Platform::FeedbackList& owner) {
    Platform::GameObject* cam = feedbackCam.Get();
    if (!animClip || !cam)
        return;
    Platform::GameObject* parent = ParentTarget.Get();
    // Set even when there is no parent, so a camera still attached to an earlier target is
    // detached.
    cam->GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr);
    cam->SetActive(true);
    if (Platform::GameObject* lookAt = LookAtTarget.Get())
        if (auto* vcam = vcFeedbackCam.Get())
            vcam->SetLookAt(&lookAt->GetTransform());
    if (auto* player = clipPlayer.Get()) {
        // The camera is shared between effects, so whatever it was playing is stopped before the
        // new clip starts.
        player->Stop();
        player->Play(animClip);
    }
    // With the reset off, the camera stays shown, parented and on its look-at after the clip.
    if (resetCamAfterPlay)
        owner.StartCoroutine(ResetCR(feedbackCam, clipPlayer, vcFeedbackCam, SafeDuration()));
}

// Static and given its references by value, so the coroutine keeps its own copies across the wait
// and does not touch the feedback.
Platform::Routine CameraClipFeedback::ResetCR(Platform::Ref<Platform::GameObject> cam,
                                              Platform::Ref<Platform::Animation> player,
                                              Platform::Ref<Platform::VirtualCamera> vcam, double seconds) {
    co_await Platform::WaitForSeconds(seconds);
    // The objects may have gone during the wait, so each reference is resolved only now and
    // handled on its own.
    if (auto* p = player.Get())
        p->Stop();
    if (auto* v = vcam.Get())
        v->SetLookAt(nullptr);
    if (auto* c = cam.Get()) {
        c->GetTransform().SetParent(nullptr);
        c->SetActive(false);
    }
}

void PlacePositionFeedback::CustomInitialization(Platform::FeedbackList&) {
    Platform::GameObject* target = PlacementTarget.Get();
    if (!target) {
        Log::Warning("The placement position target for " + Label +
                     " is null, you have to define it in the inspector");
        return;
    }
    Platform::GameObject* destination = DestinationPositionTransform.Get();
    if (!destination) {
        Log::Warning("The destination position target for " + Label +
                     " is null, you have to define it in the inspector");
        return;
    }
    target->GetTransform().SetPosition(destination->GetTransform().Position());
}

void PlacePositionLookAtFeedback::CustomInitialization(Platform::FeedbackList&) {
    Platform::GameObject* target = PlacementTarget.Get();
    if (!target) {
        Log::Warning("The placement rotation target for " + Label +
                     " is null, you have to define it in the inspector");
        return;
    }
    Platform::GameObject* destination = DestinationPositionTransform.Get();
    Platform::GameObject* lookAt = DestinationLookAtTransform.Get();
    if (!destination || !lookAt) {
        // When both are missing, the warning names only the destination position.
        Log::Warning("The " + std::string(destination ? "look-at" : "destination position") + " target for " +
                     Label + " is null, you have to define it in the inspector");
        return;
    }
    target->GetTransform().SetPosition(destination->GetTransform().Position());
    // Must follow the move, since the direction to look in depends on where the target stands.
    target->GetTransform().LookAt(lookAt->GetTransform().Position());
}

}  // namespace Harrowlane::Core::Battle
