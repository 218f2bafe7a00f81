#pragma once
// What the interaction manager asks of the interaction list of the "ingame" overlay: one button per
// thing in range and the interaction key. The list is a screen, above the shell, so the manager never
// names it: the list implements this interface and Find() answers the loaded one.
//
// Main thread only. The pointer is good for the current frame only (its scene may unload).
#include <functional>
#include <string>
#include "shell/controls/LoadedControl.h"

namespace Harrowlane::Core::Managers {

class InteractionUIControl : public LoadedControl<InteractionUIControl> {
public:
    virtual ~InteractionUIControl() = default;

    // A new empty list (buttons already made stay); the callback runs when the interaction key goes down.
    virtual void Init(std::function<void()> interactionKeyDown) = 0;
    // One button for one thing; click runs when it is pressed.
    virtual void AddInteractableObjectUI(const std::string& id, const std::string& interactionText,
                                         std::function<void()> click) = 0;
    virtual void RemoveInteractableObjectUI(const std::string& id) = 0;
    // Shows or hides the list.
    virtual void Enable(bool enable) = 0;
    // Every button gone, the list hidden.
    virtual void Clear() = 0;

protected:
    InteractionUIControl() = default;
    InteractionUIControl(const InteractionUIControl&) = default;
    InteractionUIControl& operator=(const InteractionUIControl&) = default;
};

}  // namespace Harrowlane::Core::Managers
