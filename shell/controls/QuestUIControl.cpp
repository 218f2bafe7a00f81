/*
 * Finds the quest tracker by its interface type, with a new engine search per call.
 */
#include "shell/controls/QuestUIControl.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Harrowlane::Core::Managers {

QuestUIControl* QuestUIControl::Find() {
    return Platform::FindObjectOfType<QuestUIControl>();
}

}  // namespace Harrowlane::Core::Managers
