#pragma once
// The part of a trigger sensor that hands what comes into range to the interaction manager: a collider
// whose object is tagged "Interactable" and carries an IInteractable is added when it enters and removed
// when it leaves. A collider that is destroyed or switched off ends its contacts without an exit, so the
// sensor also remembers what it added and takes it back itself when its owner goes (Release, from the
// owner's OnDisable): an avatar that is re-spawned or switched off leaves nothing listed behind.
//
//   void OnTriggerEnter(Platform::Collider& other) override { sensor_.Enter(other); }
//   void OnTriggerExit(Platform::Collider& other) override { sensor_.Exit(other); }
//   void OnDisable() override { sensor_.Release(); }
//
// Things are held by weak handle; one destroyed in range is simply forgotten. Main thread only.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Collider.h"
#include "shell/controls/IInteractable.h"

class InteractionSensor {
public:
    // The tag of things a sensor hands on.
    static constexpr const char* InteractableTag = "Interactable";

    // The thing on the collider's object that a sensor hands on, or none.
    static Harrowlane::Core::Interface::IInteractable* Sensed(const Platform::Collider& other);

    void Enter(Platform::Collider& other);
    void Exit(Platform::Collider& other);
    // Removes from the interaction manager what this sensor added and the manager still lists.
    void Release();

private:
    std::vector<Platform::Ref<Platform::Component>> added_;
};
