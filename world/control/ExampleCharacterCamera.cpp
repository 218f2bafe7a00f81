/*
 * Turns drag and zoom input into the rig's pose, once per UpdateWithInput call. The call updates
 * the heading and pitch, settles the wanted distance, casts a sphere backwards from the eased
 * follow point, then places the rig. TargetDistance is the distance asked for and currentDistance_
 * the one in use; they drift apart while something obstructs. The obstructed_ flag carries over to
 * the next call and to SetCameraZoomDialogue.
 */
#include "world/control/ExampleCharacterCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"

using namespace Platform;

namespace {

// At sharpness 10 and a step of 0.1 this is 1 - e^-1 = 0.63 of the gap. A step of 0 gives 0, so
// the eased value stays put.
float Sharp(float sharpness, float dt) {
    return std::clamp(1.0f - std::exp(-sharpness * dt), 0.0f, 1.0f);
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Transform* ExampleCharacterCamera::Transform() const {
    return &GetTransform();
}

Transform* ExampleCharacterCamera::FollowTransform() const {
    GameObject* go = follow_.Get();
    return go ? &go->GetTransform() : nullptr;
}

void ExampleCharacterCamera::Awake() {
    TargetDistance = currentDistance_ = DefaultDistance;
    targetVerticalAngle_ = 0.0f;
    overrideCameraZoomDistance = 0.0f;
    PlanarDirection = Vector3::forward;
}

void ExampleCharacterCamera::SetFollowTransform(Platform::Transform* t) {
    follow_ = t ? &t->GetGameObject() : nullptr;
    if (!t)
        return;
    PlanarDirection = t->Forward();
    currentFollowPosition_ = t->Position();
}

void ExampleCharacterCamera::SetCameraZoomDialogue() {
    // Only the first start of a dialogue remembers where to return: during a dialogue the wanted
    // distance already is the dialogue's own.
    if (overrideCameraZoomDistance <= 0.1f)
        cachedCurrentDistance = obstructed_ ? currentDistance_ : TargetDistance;
    overrideCameraZoomDistance = DialogueDistance;
}

// Pairs with an earlier SetCameraZoomDialogue, which fills cachedCurrentDistance. currentDistance_
// is left alone, so the camera eases back over the following updates.
void ExampleCharacterCamera::ClearCameraZoomDistance() {
    overrideCameraZoomDistance = 0.0f;
    TargetDistance = cachedCurrentDistance;
}

bool ExampleCharacterCamera::IsIgnored(const Collider* c) const {
    return std::any_of(IgnoredColliders.begin(), IgnoredColliders.end(),
                       [&](const Ref<Collider>& r) { return r.Get() == c; });
}

void ExampleCharacterCamera::UpdateWithInput(float dt, float zoomInput, glm::vec3 rotationInput) {
    Platform::Transform* follow = FollowTransform();
    if (!follow)
        return;
    if (!std::isfinite(dt) || dt < 0.0f)
        dt = 0.0f;
    // PlanarDirection and the pitch are carried from call to call, so one NaN let in here would
    // stay in them.
    if (!Finite(rotationInput))
        rotationInput = glm::vec3(0.0f);
    if (!std::isfinite(zoomInput))
        zoomInput = 0.0f;
    if (InvertX)
        rotationInput.x = -rotationInput.x;
    if (InvertY)
        rotationInput.y = -rotationInput.y;
    Platform::Transform& rig = GetTransform();

    const glm::vec3 up = follow->Up();
    PlanarDirection = Quaternion::AngleAxis(rotationInput.x * RotationSpeed, up) * PlanarDirection;
    // Removes the part along up, so the heading stays level when the avatar's up changes: (0.6,
    // 0.8, 0) with up (0, 1, 0) becomes (0.6, 0, 0).
    PlanarDirection = glm::cross(up, glm::cross(PlanarDirection, up));
    const glm::quat planarRotation = Quaternion::LookRotation(PlanarDirection, up);

    targetVerticalAngle_ -= rotationInput.y * RotationSpeed;
    targetVerticalAngle_ = std::clamp(targetVerticalAngle_, MinVerticalAngle, MaxVerticalAngle);
    const glm::quat verticalRotation = Quaternion::Euler(targetVerticalAngle_, 0.0f, 0.0f);
    const glm::quat targetRotation =
        Quaternion::Slerp(rig.Rotation(), planarRotation * verticalRotation, Sharp(RotationSharpness, dt));
    rig.SetRotation(targetRotation);

    // Zoom starts from the distance on screen: wanted 8, held at 2, a zoom of -0.2 at speed 5
    // gives 1, where 7 would change nothing visible.
    if (obstructed_ && zoomInput != 0.0f)
        TargetDistance = currentDistance_;
    TargetDistance = std::clamp(TargetDistance + zoomInput * DistanceMovementSpeed, MinDistance, MaxDistance);
    if (overrideCameraZoomDistance > 0.1f)
        TargetDistance = overrideCameraZoomDistance;

    currentFollowPosition_ =
        Vector3::Lerp(currentFollowPosition_, follow->Position(), Sharp(FollowingSharpness, dt));

    const glm::vec3 back = -(targetRotation * Vector3::forward);
    // The cast spans the wanted distance, not the current one, so an obstacle is found before the
    // camera eases out into it.
    const int count =
        Physics::SphereCastNonAlloc(currentFollowPosition_, ObstructionCheckRadius, back, hits_,
                                    TargetDistance, ObstructionLayers, QueryTriggerInteraction::Ignore);
    const RaycastHit* closest = nullptr;
    for (int i = 0; i < count; ++i) {
        const RaycastHit& hit = hits_[static_cast<std::size_t>(i)];
        // The hits are searched for the nearest, without relying on their order. A hit at distance
        // 0 is skipped, as it would pull the camera onto the follow point.
        if (hit.distance > 0.0f && !IsIgnored(hit.collider) && (!closest || hit.distance < closest->distance))
            closest = &hit;
    }
    if (closest) {
        obstructed_ = true;
        currentDistance_ = Mathf::Lerp(currentDistance_, closest->distance, Sharp(ObstructionSharpness, dt));
    } else {
        obstructed_ = false;
        currentDistance_ =
            Mathf::Lerp(currentDistance_, TargetDistance, Sharp(DistanceMovementSharpness, dt));
    }

    glm::vec3 position = currentFollowPosition_ - (targetRotation * Vector3::forward) * currentDistance_;
    // The framing offset uses the rig's axes after SetRotation above, so it matches this frame's
    // view.
    position += rig.Right() * FollowPointFraming.x + rig.Up() * FollowPointFraming.y;
    rig.SetPosition(position);
}
