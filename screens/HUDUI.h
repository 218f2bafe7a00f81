#pragma once
// The in-world HUD of the "ingame" overlay, for now only as far as the settings and the quest manager
// reach it: the side the joystick and sprint button sit on, and the treasure-hunt map it carries. Its
// buttons and toasts come with the HUD screen itself; until then it remembers the side it was last given.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "screens/TreasureHuntQuest.h"
#include "shell/HUDUIControl.h"

class HUDUI : public Platform::Component, public Harrowlane::Core::Managers::HUDUIControl {
public:
    std::string TypeName() const override { return "HUDUI"; }

    void UpdateJoystick(bool isLeft) override;
    void Init() override { shown_ = true; }
    // Hides the HUD and clears the treasure-hunt map.
    void Clear() override;
    void EnableUI(bool enable) override { shown_ = enable; }
    bool IsShown() const { return shown_; }

    Platform::Ref<TreasureHuntQuest> treasureHunt;
    Harrowlane::Core::Managers::TreasureHuntControl* TreasureHunt() override { return treasureHunt.Get(); }

    // The side last placed: true for the left; true before the first placement, like a new settings
    // record.
    bool IsJoystickLeft() const { return isJoystickLeft_; }

private:
    bool isJoystickLeft_ = true;
    bool shown_ = false;
};
