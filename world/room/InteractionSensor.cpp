/*
 * Passes the interactables of tagged colliders to the interaction manager and keeps its own weak
 * record of them in added_. Enter and Exit filter through Sensed and update both the manager and
 * the record; Release empties the record and withdraws what is left of it.
 */
#include "world/room/InteractionSensor.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "shell/Shell.h"
#include "shell/managers/InteractionManger.h"

using Harrowlane::Core::Interface::IInteractable;

using Harrowlane::Core::Shell::Interactions;

IInteractable* InteractionSensor::Sensed(const Platform::Collider& other) {
    if (!other.GetGameObject().CompareTag(InteractableTag))
        return nullptr;
    return other.GetComponent<IInteractable>();
}

void InteractionSensor::Enter(Platform::Collider& other) {
    IInteractable* thing = Sensed(other);
    if (!thing)
        return;
    if (auto* interactions = Interactions())
        interactions->AddInteractableObject(*thing);
    // Clears handles of destroyed things on each recorded entry, so they do not pile up.
    std::erase_if(added_, [](const auto& ref) { return !ref.Get(); });
    // The handle needs a Component, so an interactable that is not one reaches the manager but is
    // not remembered. A thing that enters twice is recorded once.
    auto* owner = dynamic_cast<Platform::Component*>(thing);
    if (owner && std::ranges::none_of(added_, [owner](const auto& ref) { return ref.Get() == owner; }))
        added_.emplace_back(owner);
}

void InteractionSensor::Exit(Platform::Collider& other) {
    IInteractable* thing = Sensed(other);
    if (!thing)
        return;
    auto* owner = dynamic_cast<Platform::Component*>(thing);
    // Taken off the record even when no manager is found, so a later Release does not handle it
    // again.
    std::erase_if(added_, [owner](const auto& ref) { return !ref.Get() || ref.Get() == owner; });
    if (auto* interactions = Interactions())
        interactions->RemoveInteractableObject(*thing);
}

void InteractionSensor::Release() {
    std::vector<Platform::Ref<Platform::Component>> added;
    // Swapped out first, so added_ is empty on every return path and a second Release has nothing
    // to do.
    added.swap(added_);
    std::erase_if(added, [](const auto& ref) { return !ref.Get(); });
    if (added.empty())
        return;
    // Found, never made: a sensor also goes while the engine shuts down, after the game manager.
    auto* interactions = Interactions();
    if (!interactions)
        return;
    // Held as a separate list, so removals in the loop do not disturb the one being searched.
    const std::vector<IInteractable*> listed = interactions->Interactables();
    for (const auto& ref : added)
        if (auto* thing = dynamic_cast<IInteractable*>(ref.Get());
            thing && std::ranges::find(listed, thing) != listed.end())
            interactions->RemoveInteractableObject(*thing);
}
