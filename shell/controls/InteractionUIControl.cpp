/*
 * Delegates the lookup to the engine's search by interface type and caches nothing between calls.
 */
#include "shell/controls/InteractionUIControl.h"

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace Harrowlane::Core::Managers {

InteractionUIControl* InteractionUIControl::Find() {
    return Platform::FindObjectOfType<InteractionUIControl>();
}

}  // namespace Harrowlane::Core::Managers
