#pragma once
// The avatar's movement controller, as far as binding and replication use it: whether this client
// steers it, the move gate, the bound joystick, the replicated heading and the moving flag that drives
// the walk animation. The motor callbacks and the walking itself come with character control.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "world/MobileInputController.h"

class ExampleCharacterController : public Platform::Component {
public:
    std::string TypeName() const override { return "ExampleCharacterController"; }

    // Moving this frame (local: from input; remote: from replication).
    bool hasPlayerMoved = false;
    // The heading, in degrees, that a remote avatar's model turns to.
    float YAngle = 0.0f;
    // Move input gate.
    bool isPlayerMovementEnabled = false;
    // The bound joystick, or none.
    Platform::Ref<MobileInputController> mobileControls;
    bool isControlled = false;

    void Init(bool controlled) { isControlled = controlled; }
};
