#pragma once
// What the shell asks of the battle controller of the battle scene once it has loaded: show the battle's
// UI. The controller lives above the shell, with the battles, and implements this interface.
//
// Main thread only. The pointer is good for the current frame only (its scene may unload).

#include "shell/controls/LoadedControl.h"

namespace Harrowlane::Core::Managers {

class BattleUIControl : public LoadedControl<BattleUIControl> {
public:
    virtual ~BattleUIControl() = default;

    virtual void ShowBattleUI() = 0;

protected:
    BattleUIControl() = default;
    BattleUIControl(const BattleUIControl&) = default;
    BattleUIControl& operator=(const BattleUIControl&) = default;
};

}  // namespace Harrowlane::Core::Managers
