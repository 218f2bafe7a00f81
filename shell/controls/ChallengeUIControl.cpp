/*
 * Finds the challenge prompts through their interface, searching anew each time instead of keeping
 * a pointer.
 */
#include "shell/controls/ChallengeUIControl.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Harrowlane::Core::Managers {

ChallengeUIControl* ChallengeUIControl::Find() {
    return Platform::FindObjectOfType<ChallengeUIControl>();
}

}  // namespace Harrowlane::Core::Managers
