#pragma once
// The local player's glue on the avatar: whether it is the local one. Input reading, the follow camera
// and footsteps come with character control.
#include <string>

#include "platform/engine/Component.h"

class ExamplePlayer : public Platform::Component {
public:
    std::string TypeName() const override { return "ExamplePlayer"; }

    bool isControlled = false;

    void Init(bool controlled) { isControlled = controlled; }
};
