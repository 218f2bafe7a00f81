#pragma once
// The interactions the player can start in the world (talking to a character and the like): switched
// off while a dialogue, a challenge prompt or a battle covers the world, and the way the managers reach
// the dialogue box. For now it keeps only whether interactions are on; the list of nearby interactions
// comes with the world.
#include "shell/DialogueUIControl.h"

namespace Harrowlane::Core::Managers {

class InteractionManger {
public:
    InteractionManger() = default;
    virtual ~InteractionManger() = default;
    InteractionManger(const InteractionManger&) = delete;
    InteractionManger& operator=(const InteractionManger&) = delete;

    // At game start and whenever the world UI stands again: interactions on.
    virtual void Init();
    virtual void Enable(bool enable);
    // The world UI is cleared: interactions off.
    virtual void Clear();
    bool IsEnabled() const { return enabled_; }

    // The dialogue box of the loaded "ingame" overlay, or none.
    virtual DialogueUIControl* DialogueUI() const;

private:
    bool enabled_ = false;
};

}  // namespace Harrowlane::Core::Managers
