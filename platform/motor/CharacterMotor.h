#pragma once
// A kinematic character motor: moves an upright capsule by the velocity its controller gives it, stands
// it on the ground (the terrain, or the tops of solid colliders) and slides it along the solid colliders
// its controller accepts. There is no rigid-body response: what the capsule meets never moves.
//
//   auto& motor = avatar.AddComponent<CharacterMotor>();
//   motor.SetCapsuleDimensions(0.5f, 2.0f, 1.0f);
//   motor.SetCharacterController(&controller);   // ICharacterController.h
//   motor.SetPosition(spawn);
//
// When it moves: once per engine fixed step (Engine::OnFixedStep), while enabled on an active object
// with a controller. The frame runs its fixed steps before the per-frame updates, so a step moves the
// capsule by what the controller stored during the previous frame's updates: input reaches the
// capsule one frame late. A frame of the manual clock longer than the fixed delta runs several steps.
//
// One step, in order: the controller's BeforeCharacterUpdate; the capsule is pushed out of whatever it
// overlaps (OnDiscreteCollisionDetected); the ground probe (ProcessHitStabilityReport, OnGroundHit),
// snapping down onto stable ground it stood on last step; PostGroundingUpdate; UpdateRotation and
// UpdateVelocity; the move in sub-steps no longer than half the radius, pushing out of each collider it
// runs into (IsColliderValidForCollisions filters them, ProcessHitStabilityReport and OnMovementHit
// report them) and taking the velocity into that surface off; AfterCharacterUpdate; the transform takes
// the transient pose.
//
// Ground: a surface is stable when its normal lies within MaxStableSlopeAngle of the character's up.
// Standing on stable ground, a hit on an unstable surface (a wall, a too-steep slope) is pushed out
// along the ground so the capsule never climbs it; in the air it slides along it, so a too-steep slope
// lets the capsule slide down. The inner and outer ground normals are the ground normal, and ground
// snapping is never prevented (there are no ledge rules). There are no moving platforms.
//
// Geometry: the capsule's lowest point is the motor's position; its lower sphere's centre is the
// position + up × radius. The terrain counts where that lowest point meets the height field, as the
// terrain's own casts do. The colliders on the motor's own object and below it are never collided
// with, and triggers never are.
//
// Position: the transient position is the capsule's position during a step; the controller may read
// and write it. SetPosition moves the capsule and its transform at once (nothing is interpolated for
// rendering). A transform moved by someone else between steps is taken as the new position.
//
// Vectors: a zero or non-finite input never gives NaN: such velocities count as zero and normalising a
// vector shorter than 1e-5 gives zero. Main thread only; a step allocates nothing once its collider
// buffer has grown.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/motor/ICharacterController.h"
#include "platform/physics/Collider.h"

namespace Platform {

struct CharacterGroundingReport {
    bool FoundAnyGround = false;
    bool IsStableOnGround = false;
    bool SnappingPrevented = false;
    glm::vec3 GroundNormal{0.0f, 1.0f, 0.0f};
    glm::vec3 InnerGroundNormal{0.0f, 1.0f, 0.0f};
    glm::vec3 OuterGroundNormal{0.0f, 1.0f, 0.0f};
    glm::vec3 GroundPoint{0.0f};
    // The ground's collider, for the step that found it.
    Ref<Collider> GroundCollider;
};

class CharacterMotor : public Component {
public:
    std::string TypeName() const override { return "CharacterMotor"; }

    // Degrees between the character's up and a surface normal up to which the surface is stable ground.
    float MaxStableSlopeAngle = 60.0f;
    // How far below the capsule the probe looks for the ground it stood on, to stay on it going down
    // slopes and small steps.
    float GroundSnappingDistance = 0.5f;
    // How close below the capsule ground counts as touched when it was in the air.
    static constexpr float kGroundContactDistance = 0.05f;

    // Radius, end-to-end height (at least twice the radius) and height of the centre above the position.
    // Values that are not finite or not positive are refused (false, nothing changes).
    bool SetCapsuleDimensions(float radius, float height, float yOffset);
    float CapsuleRadius() const { return radius_; }
    float CapsuleHeight() const { return height_; }
    float CapsuleYOffset() const { return yOffset_; }

    // The controller the steps call back (nullptr: the motor stands still). It must stay alive while
    // set; when it is a component, the motor drops it once that component is destroyed.
    void SetCharacterController(ICharacterController* controller);
    ICharacterController* CharacterController() const;

    glm::vec3 CharacterUp() const { return rotation_ * glm::vec3(0, 1, 0); }
    glm::vec3 CharacterForward() const { return rotation_ * glm::vec3(0, 0, 1); }
    glm::vec3 CharacterRight() const { return rotation_ * glm::vec3(1, 0, 0); }

    const CharacterGroundingReport& GroundingStatus() const { return grounding_; }
    const CharacterGroundingReport& LastGroundingStatus() const { return lastGrounding_; }

    glm::vec3 TransientPosition() const { return position_; }
    void SetTransientPosition(const glm::vec3& p);
    glm::quat TransientRotation() const { return rotation_; }
    void SetTransientRotation(const glm::quat& q);
    // The velocity the last step moved by (after what the surfaces took off).
    glm::vec3 BaseVelocity() const { return velocity_; }
    void SetBaseVelocity(const glm::vec3& v);

    // Moves the capsule and its transform now; the next step starts there. Nothing is ever interpolated,
    // so bypassInterpolation only says what callers mean.
    void SetPosition(const glm::vec3& p, bool bypassInterpolation = true);
    void SetRotation(const glm::quat& q, bool bypassInterpolation = true);

    // There are no moving platforms: the capsule never stands on one and never turns with one.
    bool IsOnMovingPlatform() const { return false; }
    glm::quat MovingPlatformRotationDelta() const { return {1.0f, 0.0f, 0.0f, 0.0f}; }

    // The direction along the surface of normal n that d points to, seen from the character's up:
    // normalise(n × (d × up)). Zero when d is zero or parallel to up.
    glm::vec3 GetDirectionTangentToSurface(const glm::vec3& direction, const glm::vec3& surfaceNormal) const;

    // One step now (the fixed step calls it; tests and benchmarks may too). Nothing without a
    // controller, or for a non-finite or non-positive delta.
    void Simulate(float deltaTime);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Contact {
        Collider* collider = nullptr;
        glm::vec3 normal{0.0f}, point{0.0f};
        float depth = 0.0f;
    };

    void Step(float deltaTime);
    void SyncFromTransform();
    void GatherColliders(const glm::vec3& from, const glm::vec3& to, float margin);
    bool IsStable(const glm::vec3& normal) const;
    bool ReportStability(Collider& c, const glm::vec3& normal, const glm::vec3& point);
    void ProbeGround(float deltaTime);
    bool Deepest(Contact& out) const;
    int ResolveOverlaps(bool movement);
    void Move(float deltaTime);
    void WriteTransform();

    float radius_ = 0.5f, height_ = 2.0f, yOffset_ = 1.0f;
    ICharacterController* controller_ = nullptr;
    Ref<Component> controllerComponent_;
    bool controllerIsComponent_ = false;
    glm::vec3 position_{0.0f}, velocity_{0.0f};
    glm::quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 writtenPosition_{0.0f};
    glm::quat writtenRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    CharacterGroundingReport grounding_, lastGrounding_;
    std::vector<Collider*> near_;
    Subscription step_;
};

}  // namespace Platform
