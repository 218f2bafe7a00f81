#pragma once
// The things the player can interact with right now (the characters in range of the local avatar's
// sensor), in the order they came into range, with one button each in the interaction list. A button,
// or the interaction key on the first entry (the one in range longest), calls the thing's Interact. It is
// switched off while a dialogue, a challenge prompt or a battle covers the world, and it is the way the
// managers reach the dialogue box.
//
// Entries are held by weak handle: a thing destroyed or switched off while in range leaves no exit
// behind, so the list drops such entries (and their buttons) before every add, remove, choice and
// enable, and never calls one. Nothing is recorded while no interaction list is loaded.
//
// A manager asset held by the game manager (by shared pointer: its delayed enable runs there). Main
// thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "shell/controls/DialogueUIControl.h"
#include "shell/controls/IInteractable.h"
#include "shell/controls/InteractionUIControl.h"

namespace Harrowlane::Core::Managers {

class InteractionManger : public std::enable_shared_from_this<InteractionManger> {
public:
    InteractionManger() = default;
    virtual ~InteractionManger() = default;
    InteractionManger(const InteractionManger&) = delete;
    InteractionManger& operator=(const InteractionManger&) = delete;

    // At game start and whenever the world UI stands again: a new empty list, the key handed to the
    // list, interactions on.
    virtual void Init();
    // On: the list shows 0.5 s later; off: it hides on the next frame. When calls overlap, the last wins.
    virtual void Enable(bool enable);
    // The world UI is cleared: the list emptied, interactions off.
    virtual void Clear();
    bool IsEnabled() const { return isEnabled; }

    // A thing entered or left a sensor.
    void AddInteractableObject(Interface::IInteractable& interactable);
    void RemoveInteractableObject(Interface::IInteractable& interactable);
    // Drops every entry whose object is gone or inactive, with its button.
    void FixMissingInteractableObjects();
    // A list button was pressed.
    void OnInteractableSelected(const std::string& id);
    // The interaction key: the first thing in range.
    void OnInteractKeyDown();

    // The things listed that still exist, in list order (good for the current frame).
    std::vector<Interface::IInteractable*> Interactables() const;

    // The loaded interaction list and dialogue box, or none.
    InteractionUIControl* InteractionUI() const;
    virtual DialogueUIControl* DialogueUI() const;

private:
    struct Entry {
        Platform::Ref<Platform::Component> owner;
        std::string id;  // kept, so the button of a destroyed thing can still be removed
        Interface::IInteractable* Get() const;
    };

    // A callback for the list or a routine that reaches this manager only while it lives.
    std::function<void()> Bind(std::function<void(InteractionManger&)> call);
    std::vector<Entry>::iterator Find(const Interface::IInteractable& interactable);

    bool isEnabled = false;
    std::vector<Entry> interactables;
    mutable Platform::Ref<Platform::Component> interactionUI;
    mutable Platform::Ref<Platform::Component> dialogueUI;
};

}  // namespace Harrowlane::Core::Managers
