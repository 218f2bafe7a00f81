/*
 * Finds the HUD by interface type on each call, so no pointer outlives its overlay here.
 */
#include "shell/controls/HUDUIControl.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Harrowlane::Core::Managers {

HUDUIControl* HUDUIControl::Find() {
    return Platform::FindObjectOfType<HUDUIControl>();
}

}  // namespace Harrowlane::Core::Managers
