#include "shell/InteractionManger.h"

namespace Harrowlane::Core::Managers {

void InteractionManger::Init() {
    enabled_ = true;
}

void InteractionManger::Enable(bool enable) {
    enabled_ = enable;
}

void InteractionManger::Clear() {
    enabled_ = false;
}

DialogueUIControl* InteractionManger::DialogueUI() const {
    return DialogueUIControl::Find();
}

}  // namespace Harrowlane::Core::Managers
