/*
 * Converts stick and camera rotation into a stored world-space move and look direction, which the
 * motor's callbacks later turn into rotation and velocity. SetInputs writes moveInput_ and
 * lookInput_, and UpdateRotation and UpdateVelocity read them, possibly several steps in a row.
 * MaxStableMoveSpeed is written by both SetInputs and Update, and the last writer before a motor
 * step wins. Init chooses between this path and the remote one, where Update works from YAngle and
 * hasPlayerMoved.
 */
#include "world/control/ExampleCharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Input.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"

using namespace Platform;

namespace {

// The blend factor of a sharpness over a step: 1 - e^(-s dt).
float Sharp(float sharpness, float dt) {
    return 1.0f - std::exp(-sharpness * dt);
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void ExampleCharacterController::Awake() {
    TransitionToState(CharacterState::Default);
}

// Registers with the motor for the local avatar only, so the callbacks below have a caller there.
// Without a motor just the flag is set.
void ExampleCharacterController::Init(bool controlled) {
    isControlled = controlled;
    CharacterMotor* motor = Motor.Get();
    if (!motor)
        return;
    motor->SetEnabled(controlled);
    if (controlled)
        motor->SetCharacterController(this);
}

// Both motor callbacks dereference Motor right after this check, so the test for a present motor
// must stay in it.
bool ExampleCharacterController::Steers() const {
    return isControlled && CurrentCharacterState == CharacterState::Default && Motor;
}

// The parameter is a moving flag, 1 or 0, not the real ground speed.
void ExampleCharacterController::SetSpeedParam(bool moving) {
    if (Animator* a = animator.Get())
        a->SetFloat(speedParam, moving ? 1.0f : 0.0f);
}

void ExampleCharacterController::SetAnimatorBool(const char* name, bool value) {
    if (Animator* a = animator.Get())
        a->SetBool(name, value);
}

void ExampleCharacterController::SetInputs(const PlayerCharacterInputs& inputs) {
    if (!isControlled) {
        SetSpeedParam(hasPlayerMoved);
        return;
    }
    glm::vec3 m{0.0f};
    if (const MobileInputController* joystick = mobileControls.Get()) {
        if (std::isfinite(joystick->Horizontal) && std::isfinite(joystick->Vertical))
            m = {joystick->Horizontal, 0.0f, joystick->Vertical};
        // A held diagonal (1, 1) walks at the same speed as a straight line.
        if (glm::length(m) > 1.0f)
            m = glm::normalize(m);
        const bool sprint = joystick->sprintPressed;
        SetAnimatorBool("sprinting", sprint);
        MaxStableMoveSpeed = sprint ? kSprintSpeed : kRunSpeed;
    }
    // Zeroing the move here, after the joystick block, still lets the sprint flag and ground speed
    // update while movement is disabled.
    if (!isPlayerMovementEnabled)
        m = glm::vec3(0.0f);
    // The 0.1 threshold affects the animation only: a stick at 0.05 still moves the avatar while
    // "speed" stays 0.
    hasPlayerMoved = glm::length(m) > 0.1f;

    const CharacterMotor* motor = Motor.Get();
    const glm::vec3 up = motor ? motor->CharacterUp() : Vector3::up;
    glm::vec3 planar =
        Vector3::Normalize(Vector3::ProjectOnPlane(inputs.CameraRotation * Vector3::forward, up));
    // A camera looking straight down or up has no forward part in the ground plane, so its up
    // vector supplies the heading instead.
    if (planar == glm::vec3(0.0f))
        planar = Vector3::Normalize(Vector3::ProjectOnPlane(inputs.CameraRotation * Vector3::up, up));
    const glm::quat planarRotation = Quaternion::LookRotation(planar, up);

    if (CurrentCharacterState == CharacterState::Default) {
        // The stick is read relative to the camera: with the camera facing +x, a forward push (0,
        // 0, 1) becomes the world move (1, 0, 0). With TowardsCamera the avatar faces the camera's
        // heading even at rest; otherwise the look is zero at rest and UpdateRotation keeps the
        // heading.
        moveInput_ = planarRotation * m;
        lookInput_ =
            OrientationMethod == ::OrientationMethod::TowardsCamera ? planar : Vector3::Normalize(moveInput_);
    }
    SetSpeedParam(hasPlayerMoved);
}

// These vectors are taken as world directions, without camera frame or length limit. A non-finite
// one counts as no input.
void ExampleCharacterController::SetInputs(const AICharacterInputs& inputs) {
    moveInput_ = Finite(inputs.MoveVector) ? inputs.MoveVector : glm::vec3(0.0f);
    lookInput_ = Finite(inputs.LookVector) ? inputs.LookVector : glm::vec3(0.0f);
}

// Impulses add up until the next UpdateVelocity consumes them: two calls with (0, 5, 0) give (0,
// 10, 0).
void ExampleCharacterController::AddVelocity(const glm::vec3& velocity) {
    if (CurrentCharacterState == CharacterState::Default && Finite(velocity))
        addedVelocity_ += velocity;
}

void ExampleCharacterController::Update() {
    if (isControlled) {
        // Written again on each frame the key is held, because SetInputs resets the speed from the
        // joystick every frame.
        if (Input::GetKey(KeyCode::LeftShift)) {
            SetAnimatorBool("sprinting", true);
            MaxStableMoveSpeed = kSprintSpeed;
        } else if (Input::GetKeyUp(KeyCode::LeftShift)) {
            SetAnimatorBool("sprinting", false);
            MaxStableMoveSpeed = kRunSpeed;
        }
        if (Input::GetKeyDown(KeyCode::LeftControl)) {
            walkLock = !walkLock;
            MaxStableMoveSpeed = walkLock ? kWalkSpeed : kRunSpeed;
            SetAnimatorBool("walking", walkLock);
        }
        return;
    }
    if (GameObject* m = model.Get()) {
        Transform& t = m->GetTransform();
        const glm::quat heading = Quaternion::Euler(0.0f, YAngle, 0.0f);
        // Moves the model part of the way to the heading, 10 * 0.02 = 0.2 at a step of 0.02.
        // Normalize is needed because a linear blend of quaternions does not keep unit length.
        t.SetRotation(Quaternion::Normalize(
            Quaternion::Lerp(t.Rotation(), heading, rotationSpeed * Time::deltaTime())));
    }
    SetSpeedParam(hasPlayerMoved);
}

// Works in two stages: first the heading turns towards lookInput_, then the up axis is tilted by
// the chosen bonus method.
void ExampleCharacterController::UpdateRotation(glm::quat& rotation, float dt) {
    if (!Steers())
        return;
    CharacterMotor& motor = *Motor;
    if (lookInput_ != glm::vec3(0.0f) && OrientationSharpness > 0.0f) {
        const glm::vec3 facing = Vector3::Normalize(
            Vector3::Slerp(motor.CharacterForward(), lookInput_, Sharp(OrientationSharpness, dt)));
        rotation = Quaternion::LookRotation(facing, motor.CharacterUp());
    }
    const glm::vec3 u = rotation * Vector3::up;
    const float k = Sharp(BonusOrientationSharpness, dt);
    // Applies the shortest turn from u to the target on top of the current rotation. u is not
    // refreshed afterwards, so it fits one call per step.
    const auto turnUpTo = [&](const glm::vec3& target) {
        rotation = Quaternion::FromToRotation(u, target) * rotation;
    };
    const glm::vec3 awayFromGravity = Vector3::Normalize(-Gravity);
    switch (BonusOrientationMethod) {
        case ::BonusOrientationMethod::TowardsGroundSlopeAndGravity:
            if (motor.GroundingStatus().IsStableOnGround) {
                // Turn about the lower sphere's centre so the feet stay on the ground.
                const float radius = motor.CapsuleRadius();
                // With radius 0.5, position (0, 0, 0) and up (0, 1, 0) the pivot is (0, 0.5, 0);
                // tilting up to (0.6, 0.8, 0) moves the position to (-0.3, 0.1, 0).
                const glm::vec3 pivot = motor.TransientPosition() + u * radius;
                turnUpTo(Vector3::Slerp(motor.CharacterUp(), motor.GroundingStatus().GroundNormal, k));
                motor.SetTransientPosition(pivot - (rotation * Vector3::up) * radius);
                break;
            }
            turnUpTo(Vector3::Slerp(u, awayFromGravity, k));
            break;
        case ::BonusOrientationMethod::TowardsGravity:
            turnUpTo(Vector3::Slerp(u, awayFromGravity, k));
            break;
        case ::BonusOrientationMethod::None:
            turnUpTo(Vector3::Slerp(u, Vector3::up, k));
            break;
    }
}

void ExampleCharacterController::UpdateVelocity(glm::vec3& v, float dt) {
    if (!Steers())
        return;
    CharacterMotor& motor = *Motor;
    const CharacterGroundingReport& ground = motor.GroundingStatus();
    const glm::vec3 up = motor.CharacterUp();
    if (ground.IsStableOnGround) {
        const float speed = glm::length(v);
        glm::vec3 n = ground.GroundNormal;
        if (speed > 0.0f && ground.SnappingPrevented) {
            const glm::vec3 toCharacter = motor.TransientPosition() - ground.GroundPoint;
            // Moving away from the ground point takes the outer normal, moving towards it the
            // inner one.
            n = glm::dot(v, toCharacter) >= 0.0f ? ground.OuterGroundNormal : ground.InnerGroundNormal;
        }
        // The direction follows the surface and the old speed is put back, so entering a slope
        // costs no speed.
        v = motor.GetDirectionTangentToSurface(v, n) * speed;
        // The double cross product lays the move on the slope without changing its heading: move
        // (0, 0, 1), normal (0, 0.8, -0.6) and speed 5 give (0, 3, 4).
        const glm::vec3 target = Vector3::Normalize(glm::cross(n, glm::cross(moveInput_, up))) *
                                 glm::length(moveInput_) * MaxStableMoveSpeed;
        v = Vector3::Lerp(v, target, Sharp(StableMovementSharpness, dt));
    } else {
        if (moveInput_ != glm::vec3(0.0f)) {
            glm::vec3 added = moveInput_ * AirAccelerationSpeed * dt;
            const glm::vec3 p = Vector3::ProjectOnPlane(v, up);
            if (glm::length(p) < MaxAirMoveSpeed) {
                // Air control stops at the cap: moving at 14.9 with 0.3 to add along the same line
                // gains 0.1. Above the cap, the branch below still allows steering and braking but
                // no further gain.
                added = Vector3::ClampMagnitude(p + added, MaxAirMoveSpeed) - p;
            } else if (glm::dot(p, added) > 0.0f) {
                added = Vector3::ProjectOnPlane(added, Vector3::Normalize(p));
            }
            if (ground.FoundAnyGround && glm::dot(v + added, added) > 0.0f) {
                // This is the horizontal part of the ground normal. Removing the push along it
                // keeps air control from driving the avatar up ground too steep to stand on.
                const glm::vec3 wall =
                    Vector3::Normalize(glm::cross(glm::cross(up, ground.GroundNormal), up));
                added = Vector3::ProjectOnPlane(added, wall);
            }
            v += added;
        }
        v += Gravity * dt;
        // Dividing by 1 + Drag * dt shrinks the velocity without reversing it, however long the
        // step.
        v *= 1.0f / (1.0f + Drag * dt);
    }
    // Added last, so this step's easing and drag do not weaken the impulse, then cleared so that
    // it acts once.
    if (addedVelocity_ != glm::vec3(0.0f)) {
        v += addedVelocity_;
        addedVelocity_ = glm::vec3(0.0f);
    }
}

bool ExampleCharacterController::IsColliderValidForCollisions(Collider& collider) {
    if (IgnoredColliders.empty())
        return true;
    return std::none_of(IgnoredColliders.begin(), IgnoredColliders.end(),
                        [&](const Ref<Collider>& c) { return c.Get() == &collider; });
}
