#pragma once
// Switches its own object off as soon as it wakes, on every platform, so whatever the level designer
// hung below it (desktop-only helpers) never runs.
#include <string>

#include "platform/engine/Component.h"

class DisableObjectOnMobile : public Platform::Component {
public:
    std::string TypeName() const override { return "DisableObjectOnMobile"; }

protected:
    void Awake() override { GetGameObject().SetActive(false); }
};
