#pragma once
// The in-world HUD of the "ingame" overlay, for now only as far as the settings reach it: the side the
// joystick and sprint button sit on. Its buttons, toasts and treasure map come with the HUD screen
// itself; until then it remembers the side it was last given.
#include <string>

#include "platform/engine/Component.h"
#include "shell/HUDUIControl.h"

class HUDUI : public Platform::Component, public Harrowlane::Core::Managers::HUDUIControl {
public:
    std::string TypeName() const override { return "HUDUI"; }

    void UpdateJoystick(bool isLeft) override;
    void Init() override { shown_ = true; }
    void Clear() override { shown_ = false; }
    void EnableUI(bool enable) override { shown_ = enable; }
    bool IsShown() const { return shown_; }

    // The side last placed: true for the left; true before the first placement, like a new settings
    // record.
    bool IsJoystickLeft() const { return isJoystickLeft_; }

private:
    bool isJoystickLeft_ = true;
    bool shown_ = false;
};
