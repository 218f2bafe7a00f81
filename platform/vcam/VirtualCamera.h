#pragma once
// A virtual camera: a camera placement that a CameraBrain on a rendering camera may follow. Many may be
// in a scene; the brain follows the one with the highest Priority among those enabled on an active
// object, and among equal priorities the one shown (enabled) last, so a scene switches views by showing
// and hiding camera objects:
//
//   groundCam->SetActive(false);
//   swapCam->SetActive(true);             // now drives the view, blended over the brain's blend
//   swapVcam.SetLookAt(&monster.GetTransform());
//
// Each frame the brain updates the cameras it shows, which runs the pipeline:
//   Body  RawPosition = the Follow target's position + FollowOffset (turned by the target's rotation
//         when OffsetInTargetSpace), or the camera's own position without a target;
//   Aim   RawOrientation = looking from there at the LookAt target (world up), or the camera's own
//         rotation without one (or when the target stands exactly there);
// and after each stage every enabled VirtualCameraExtension on the camera's object, in the order they
// were added, may rewrite the state (CameraState.h). The result is the camera's State() and is written
// to its own transform, so a camera placed by code or by an animation and one placed by its target
// read the same.
//
// Targets are held by handle: a destroyed target reads as none. Main thread only.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/vcam/CameraState.h"

namespace Platform {

class VirtualCamera;

class VirtualCameraExtension : public Component {
public:
    // Called after each stage of the pipeline of the virtual camera on the same object; `state` is
    // what that stage computed and may be changed.
    virtual void PostPipelineStageCallback(VirtualCamera& vcam, CameraStage stage, CameraState& state,
                                           float deltaTime) = 0;
};

class VirtualCamera : public Component {
public:
    std::string TypeName() const override { return "VirtualCamera"; }

    int Priority = 10;
    glm::vec3 FollowOffset{0.0f};
    bool OffsetInTargetSpace = false;

    Transform* Follow() const;
    void SetFollow(Transform* target);
    Transform* LookAt() const;
    // nullptr clears it.
    void SetLookAt(Transform* target);

    // Runs the pipeline now (the brain calls it for the cameras it shows).
    void UpdateCameraState(float deltaTime);
    const CameraState& State() const { return state_; }

    // Makes this camera the last shown among its priority.
    void MoveToTopOfPrioritySubqueue();
    std::uint64_t ActivationOrder() const { return activation_; }

    // The enabled virtual cameras on active objects of the current engine, in no particular order.
    static std::vector<VirtualCamera*> Live();
    // The one a brain follows now: highest priority, then shown last; nullptr when none.
    static VirtualCamera* Highest();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void RunExtensions(CameraStage stage, float deltaTime);

    Ref<GameObject> follow_, lookAt_;
    CameraState state_;
    std::uint64_t activation_ = 0;
};

}  // namespace Platform
