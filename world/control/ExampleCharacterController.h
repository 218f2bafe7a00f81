#pragma once
// The character motor's controller on an avatar (beside its CharacterMotor). For the local avatar it
// turns the bound joystick into a move in the camera's frame (SetInputs, from the player every frame),
// sets the walk, normal and sprint ground speeds (2, 5, 9), drives the animator's "speed", "sprinting"
// and "walking", and computes rotation and velocity in the motor's steps. A remote avatar's motor is off:
// replication places it, and this only turns its model to the replicated heading and drives "speed".
//
// Frame order: the motor's fixed steps run before the updates, so they move the avatar by the inputs
// stored in the previous frame. The player's input step (SetInputs) writes the joystick's speed every
// frame; the keyboard step in this component's Update may override it (Left Shift sprints, Left Control
// toggles walking), so on the avatar template the player component comes first and a walk toggle holds
// until the next frame's joystick step sets 9 or 5 again.
//
// Without a bound joystick the local avatar does not move. A non-finite joystick reading moves nothing.
// The motor's callbacks allocate nothing.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/motor/CharacterMotor.h"
#include "world/control/MobileInputController.h"
#include "world/control/PlayerCharacterInputs.h"

class ExampleCharacterController : public Platform::Component, public Platform::ICharacterController {
public:
    std::string TypeName() const override { return "ExampleCharacterController"; }

    static constexpr float kWalkSpeed = 2.0f;
    static constexpr float kRunSpeed = 5.0f;
    static constexpr float kSprintSpeed = 9.0f;

    Platform::Ref<Platform::CharacterMotor> Motor;
    float MaxStableMoveSpeed = 10.0f;
    float StableMovementSharpness = 15.0f;
    float OrientationSharpness = 10.0f;
    ::OrientationMethod OrientationMethod = ::OrientationMethod::TowardsCamera;
    float MaxAirMoveSpeed = 15.0f;
    float AirAccelerationSpeed = 15.0f;
    float Drag = 0.1f;
    ::BonusOrientationMethod BonusOrientationMethod = ::BonusOrientationMethod::None;
    float BonusOrientationSharpness = 10.0f;
    glm::vec3 Gravity{0.0f, -30.0f, 0.0f};
    std::vector<Platform::Ref<Platform::Collider>> IgnoredColliders;
    Platform::Ref<Platform::GameObject> CameraFollowPoint;
    Platform::Ref<Platform::Animator> animator;
    Platform::Ref<Platform::GameObject> model;
    int speedParam = Platform::Animator::StringToHash("speed");
    bool hasPlayerMoved = false;
    bool walkLock = false;
    float rotationSpeed = 10.0f;
    float YAngle = 0.0f;
    bool isPlayerMovementEnabled = false;
    bool isControlled = false;
    CharacterState CurrentCharacterState = CharacterState::Default;
    // The joystick this avatar reads (the HUD binds it), or none.
    Platform::Ref<MobileInputController> mobileControls;

    void Init(bool isControlled);
    void TransitionToState(CharacterState state) { CurrentCharacterState = state; }
    void SetInputs(const PlayerCharacterInputs& inputs);
    void SetInputs(const AICharacterInputs& inputs);
    void AddVelocity(const glm::vec3& velocity);

    glm::vec3 MoveInput() const { return moveInput_; }
    glm::vec3 LookInput() const { return lookInput_; }

    // The motor's callbacks.
    void UpdateRotation(glm::quat& currentRotation, float deltaTime) override;
    void UpdateVelocity(glm::vec3& currentVelocity, float deltaTime) override;
    bool IsColliderValidForCollisions(Platform::Collider& collider) override;

protected:
    void Awake() override;
    void Update() override;

private:
    bool Steers() const;
    void SetSpeedParam(bool moving);
    void SetAnimatorBool(const char* name, bool value);

    glm::vec3 moveInput_{0.0f}, lookInput_{0.0f}, addedVelocity_{0.0f};
};
