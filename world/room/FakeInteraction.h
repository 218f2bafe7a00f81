#pragma once
// A stand-alone interaction sensor for a scene object that is not an avatar: things tagged "Interactable"
// that come into its object's trigger are handed to the interaction manager, and removed when they leave, as
// the local avatar's sensor does, but for whatever object carries it. What it added and the manager still
// lists is taken back when it is switched off or destroyed.
//
// It needs a collider on its object (a trigger, or a solid one meeting trigger volumes). Main thread
// only.
#include <string>

#include "platform/engine/Component.h"
#include "platform/physics/Collider.h"
#include "world/room/InteractionSensor.h"

class FakeInteraction : public Platform::Component, public Platform::ITriggerHandler {
public:
    std::string TypeName() const override { return "FakeInteraction"; }

    void OnTriggerEnter(Platform::Collider& other) override { sensor_.Enter(other); }
    void OnTriggerExit(Platform::Collider& other) override { sensor_.Exit(other); }

protected:
    void OnDisable() override { sensor_.Release(); }

private:
    InteractionSensor sensor_;
};
