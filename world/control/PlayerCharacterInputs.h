#pragma once
// The inputs the local player hands its character controller every frame, and the controller's small
// enumerations.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

enum class CharacterState { Default = 0 };
enum class OrientationMethod { TowardsCamera = 0, TowardsMovement = 1 };
enum class BonusOrientationMethod { None = 0, TowardsGravity = 1, TowardsGroundSlopeAndGravity = 2 };

// Only CameraRotation has an effect: the move comes from the bound joystick, and there is no jumping or
// crouching.
struct PlayerCharacterInputs {
    float MoveAxisForward = 0.0f;
    float MoveAxisRight = 0.0f;
    glm::quat CameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool JumpDown = false;
    bool CrouchDown = false;
    bool CrouchUp = false;
};

struct AICharacterInputs {
    glm::vec3 MoveVector{0.0f};
    glm::vec3 LookVector{0.0f};
};
