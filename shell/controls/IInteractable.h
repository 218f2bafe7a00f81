#pragma once
// Something in the world the player can interact with once it is in range: a character to talk to, for
// one. The interaction manager lists it by id, labels its button with its text and calls Interact when
// the button or the interaction key picks it.
//
// The things are scene components (the manager holds them by weak handle, so one that is destroyed while
// in range is simply dropped); an implementation that is not a component cannot be listed.
#include <string>

namespace Harrowlane::Core::Interface {

class IInteractable {
public:
    virtual ~IInteractable() = default;

    // Unique among the things in range; the list button is keyed by it.
    virtual std::string GetID() const = 0;
    // Performs the interaction (a character opens its dialogue).
    virtual void Interact() = 0;
    // The button's label.
    virtual std::string GetInteractionText() const = 0;
    // The thing's scene object still exists and is active.
    virtual bool IsObjectActive() const = 0;

protected:
    IInteractable() = default;
    IInteractable(const IInteractable&) = default;
    IInteractable& operator=(const IInteractable&) = default;
};

}  // namespace Harrowlane::Core::Interface
