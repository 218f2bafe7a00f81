/*
 * Holds the enabled virtual cameras of an engine in a shared list, chooses among them, and
 * computes where each one stands and looks. Enabling a camera lists it with a fresh activation
 * number, which Highest uses to settle equal priorities. UpdateCameraState then runs Body before
 * Aim on state_, with the extensions after each stage.
 */
#include "platform/vcam/VirtualCamera.h"

#include <algorithm>

#include "platform/engine/EngineLocal.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"

namespace Platform {
namespace {

// One per engine. The counter only goes up, so a larger activation number means a camera was shown
// or moved to the top more recently.
struct LiveCameras {
    std::vector<Ref<VirtualCamera>> cameras;
    std::uint64_t nextActivation = 1;
};

LiveCameras& Registry() {
    return EngineLocal<LiveCameras>();
}

Transform* TransformOf(const Ref<GameObject>& go) {
    GameObject* g = go.Get();
    return g ? &g->GetTransform() : nullptr;
}

}  // namespace

Transform* VirtualCamera::Follow() const {
    return TransformOf(follow_);
}

void VirtualCamera::SetFollow(Transform* target) {
    follow_ = target ? &target->GetGameObject() : nullptr;
}

Transform* VirtualCamera::LookAt() const {
    return TransformOf(lookAt_);
}

void VirtualCamera::SetLookAt(Transform* target) {
    lookAt_ = target ? &target->GetGameObject() : nullptr;
}

// Gives State() the camera's own placement before the first pipeline run.
void VirtualCamera::Awake() {
    state_.RawPosition = GetTransform().Position();
    state_.RawOrientation = GetTransform().Rotation();
}

void VirtualCamera::OnEnable() {
    auto& r = Registry();
    activation_ = r.nextActivation++;
    r.cameras.emplace_back(this);
}

void VirtualCamera::OnDisable() {
    auto& list = Registry().cameras;
    // Handles whose camera is already gone are dropped in the same pass.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<VirtualCamera>& c) { return c.Get() == this || !c; }),
               list.end());
}

void VirtualCamera::MoveToTopOfPrioritySubqueue() {
    activation_ = Registry().nextActivation++;
}

std::vector<VirtualCamera*> VirtualCamera::Live() {
    std::vector<VirtualCamera*> out;
    for (const auto& c : Registry().cameras)
        if (VirtualCamera* v = c.Get(); v && v->IsActiveAndEnabled())
            out.push_back(v);
    return out;
}

VirtualCamera* VirtualCamera::Highest() {
    VirtualCamera* best = nullptr;
    for (const auto& c : Registry().cameras) {
        VirtualCamera* v = c.Get();
        if (!v || !v->IsActiveAndEnabled())
            continue;
        // With priority and activation pairs (10, 3), (10, 5) and (20, 1) the third wins; once it
        // is disabled, the second does.
        if (!best || v->Priority > best->Priority ||
            (v->Priority == best->Priority && v->activation_ > best->activation_))
            best = v;
    }
    return best;
}

void VirtualCamera::UpdateCameraState(float deltaTime) {
    Transform& own = GetTransform();
    if (Transform* target = Follow()) {
        // Turning the offset by the target's rotation keeps the camera on the same side of the
        // target as it turns; otherwise the offset stays fixed along the world axes.
        const glm::vec3 offset = OffsetInTargetSpace ? target->Rotation() * FollowOffset : FollowOffset;
        state_.RawPosition = target->Position() + offset;
    } else {
        state_.RawPosition = own.Position();
    }
    // Extensions may move the camera here, before Aim, so the look direction below starts from the
    // position they leave.
    RunExtensions(CameraStage::Body, deltaTime);

    state_.RawOrientation = own.Rotation();
    if (Transform* target = LookAt()) {
        const glm::vec3 toward = target->Position() - state_.RawPosition;
        // The squared length is compared, so the limit is a distance of about 0.00001. Any closer
        // there is no usable direction, and the camera's own rotation stays.
        if (glm::dot(toward, toward) > 1e-10f)
            state_.RawOrientation = Quaternion::LookRotation(toward, {0, 1, 0});
    }
    RunExtensions(CameraStage::Aim, deltaTime);

    own.SetPositionAndRotation(state_.RawPosition, state_.RawOrientation);
}

void VirtualCamera::RunExtensions(CameraStage stage, float deltaTime) {
    for (VirtualCameraExtension* e : GetGameObject().GetComponents<VirtualCameraExtension>())
        if (e->Enabled())
            e->PostPipelineStageCallback(*this, stage, state_, deltaTime);
}

}  // namespace Platform
