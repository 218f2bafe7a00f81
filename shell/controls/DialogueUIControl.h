#pragma once
// What the shell's managers ask of the dialogue box of the "ingame" overlay. The box is a screen, above
// the shell, so the managers never name it: the box implements this interface and Find() answers the
// loaded one (the interaction manager hands it on).
//
// Main thread only. The pointer is good for the current frame only (its scene may unload).

#include "shell/controls/LoadedControl.h"

namespace Harrowlane::Core::Managers {

class NpcControl;

class DialogueUIControl : public LoadedControl<DialogueUIControl> {
public:
    virtual ~DialogueUIControl() = default;

    virtual void Init() = 0;
    virtual void Clear() = 0;
    // Opens the conversation of the character the player talks to.
    virtual void StartDialogue(NpcControl& npc) = 0;

protected:
    DialogueUIControl() = default;
    DialogueUIControl(const DialogueUIControl&) = default;
    DialogueUIControl& operator=(const DialogueUIControl&) = default;
};

}  // namespace Harrowlane::Core::Managers
