/*
 * Asks the engine for an object implementing the avatar interface; it does not check IsControlled,
 * so callers must.
 */
#include "shell/controls/PlayerControllerControl.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Harrowlane::Core::Managers {

PlayerControllerControl* PlayerControllerControl::Find() {
    return Platform::FindObjectOfType<PlayerControllerControl>();
}

}  // namespace Harrowlane::Core::Managers
