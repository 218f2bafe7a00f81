#pragma once
// An earlier mover for a character on the x-y plane, driven by the scene's joystick: UpdateMovement
// moves the object by the joystick's direction at `speed` per second of the fixed step, keeps the
// facing angle of the last clear input (YAngle) and turns the model toward it. Nothing in the game
// calls UpdateMovement; the component is kept for the scenes that still carry it.
//
// The object itself is moved (there is no separate character body); the animator's "speed" is 1 while
// it moved in the last step, else 0.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "world/control/MobileInputController.h"

class MoveSimpleController : public Platform::Component {
public:
    std::string TypeName() const override { return "MoveSimpleController"; }

    float rotationSpeed = 10.0f;
    float speed = 10.0f;
    Platform::Ref<Platform::GameObject> model;
    Platform::Ref<Platform::Animator> animator;
    int speedParam = Platform::Animator::StringToHash("speed");
    Platform::Ref<MobileInputController> mobileControls;
    bool isPlayerMovementEnabled = false;
    float YAngle = 0.0f;
    bool hasPlayerMoved = false;

    void UpdateMovement(bool isControlled);
    // The signed angle in degrees from a to b: positive counter-clockwise, 180 for opposite vectors, 0
    // when either is (nearly) zero.
    static float GetAngle(glm::vec2 a, glm::vec2 b);

protected:
    void Awake() override { isPlayerMovementEnabled = true; }
    void Start() override;
};
