/*
 * Finds the dialogue box by interface type; the search is repeated on each call.
 */
#include "shell/controls/DialogueUIControl.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Harrowlane::Core::Managers {

DialogueUIControl* DialogueUIControl::Find() {
    return Platform::FindObjectOfType<DialogueUIControl>();
}

}  // namespace Harrowlane::Core::Managers
