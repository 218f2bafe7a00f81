/*
 * Finds the battle controller by its interface type, with a fresh search on each call.
 */
#include "shell/controls/BattleUIControl.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Harrowlane::Core::Managers {

BattleUIControl* BattleUIControl::Find() {
    return Platform::FindObjectOfType<BattleUIControl>();
}

}  // namespace Harrowlane::Core::Managers
