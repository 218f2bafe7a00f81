#pragma once
// Quits the application when its key goes down (Escape unless the scene sets another; a phone's back
// button arrives as Escape).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"

class QuitGameOnKeypress : public Platform::Component {
public:
    std::string TypeName() const override { return "QuitGameOnKeypress"; }

    Platform::KeyCode key = Platform::KeyCode::Escape;

protected:
    void Update() override;
};
