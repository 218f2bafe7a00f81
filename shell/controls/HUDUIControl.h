#pragma once
// What the shell's managers ask of the in-world HUD. The HUD (HUDUI) is a screen of the "ingame"
// overlay and lives above the shell, in screens/, so the managers never name it: the HUD implements this
// interface and Find() answers the loaded one.
//
//   if (HUDUIControl* hud = HUDUIControl::Find())
//       hud->UpdateJoystick(settings.IsJoystickLeft());
//
// Main thread only. The pointer is good for the current frame only (the HUD's overlay may unload).
#include "shell/controls/LoadedControl.h"

namespace Harrowlane::Core::Managers {

class TreasureHuntControl;

class HUDUIControl : public LoadedControl<HUDUIControl> {
public:
    virtual ~HUDUIControl() = default;

    // Places the joystick and the sprint button for left-handed (true) or right-handed play.
    virtual void UpdateJoystick(bool isLeft) = 0;
    // The world UI stands: binds the joystick and shows the HUD.
    virtual void Init() = 0;
    // The world UI is cleared: hides the HUD, clears the treasure map and the joystick.
    virtual void Clear() = 0;
    // Shows or hides the HUD while something else covers the world.
    virtual void EnableUI(bool enable) = 0;
    // The HUD's treasure-hunt map, or none.
    virtual TreasureHuntControl* TreasureHunt() { return nullptr; }

protected:
    HUDUIControl() = default;
    HUDUIControl(const HUDUIControl&) = default;
    HUDUIControl& operator=(const HUDUIControl&) = default;
};

}  // namespace Harrowlane::Core::Managers
