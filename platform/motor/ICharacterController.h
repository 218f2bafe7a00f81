#pragma once
// What a character motor asks of the one controller registered with it (CharacterMotor.h), once per
// fixed step and in this order:
//   BeforeCharacterUpdate
//   (overlaps at the start: ProcessHitStabilityReport, OnDiscreteCollisionDetected)
//   (ground probe: ProcessHitStabilityReport, OnGroundHit)     PostGroundingUpdate
//   UpdateRotation    UpdateVelocity
//   (movement: ProcessHitStabilityReport, OnMovementHit)
//   AfterCharacterUpdate
// IsColliderValidForCollisions is asked for every solid collider near the capsule twice a step, before
// the ground probe and before the move; a collider it refuses is passed through. The rotation and
// velocity are the motor's own, handed in to be changed in place. Hits hand out the collider for the
// call only. Everything runs on the main thread inside the fixed step.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

class Collider;

// Whether a surface the capsule touched counts as ground it can stand on; the controller may overrule.
struct HitStabilityReport {
    bool IsStable = false;
};

struct ICharacterController {
    virtual ~ICharacterController() = default;

    virtual void UpdateRotation(glm::quat& currentRotation, float deltaTime) = 0;
    virtual void UpdateVelocity(glm::vec3& currentVelocity, float deltaTime) = 0;
    virtual bool IsColliderValidForCollisions(Collider& collider) = 0;

    virtual void BeforeCharacterUpdate(float /*deltaTime*/) {}
    virtual void PostGroundingUpdate(float /*deltaTime*/) {}
    virtual void AfterCharacterUpdate(float /*deltaTime*/) {}
    virtual void OnGroundHit(Collider& /*hitCollider*/, const glm::vec3& /*hitNormal*/,
                             const glm::vec3& /*hitPoint*/, HitStabilityReport& /*report*/) {}
    virtual void OnMovementHit(Collider& /*hitCollider*/, const glm::vec3& /*hitNormal*/,
                               const glm::vec3& /*hitPoint*/, HitStabilityReport& /*report*/) {}
    virtual void ProcessHitStabilityReport(Collider& /*hitCollider*/, const glm::vec3& /*hitNormal*/,
                                           const glm::vec3& /*hitPoint*/,
                                           const glm::vec3& /*atCharacterPosition*/,
                                           const glm::quat& /*atCharacterRotation*/,
                                           HitStabilityReport& /*report*/) {}
    virtual void OnDiscreteCollisionDetected(Collider& /*hitCollider*/) {}
};

}  // namespace Platform
