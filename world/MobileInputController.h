#pragma once
// The on-screen joystick as the avatar's controller reads it: two axis outputs, each -1, 0 or 1, and
// whether sprint is held. The HUD carries it and binds it to the local avatar's controller.
//
// Only the outputs so far; the pointer handling that sets them comes with the joystick itself.
#include <string>

#include "platform/engine/Component.h"

class MobileInputController : public Platform::Component {
public:
    std::string TypeName() const override { return "MobileInputController"; }

    float Horizontal = 0.0f;
    float Vertical = 0.0f;
    bool sprintPressed = false;
};
