#pragma once
// Capped the frame rate of an editing tool's game view; the running game has no such view, so it does
// nothing here (the frame rate is the settings manager's).
#include <string>

#include "platform/engine/Component.h"

class LimitGameViewFPS : public Platform::Component {
public:
    std::string TypeName() const override { return "LimitGameViewFPS"; }
};
