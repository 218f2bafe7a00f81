#pragma once
// A trigger volume on a character that starts its dialogue the first time the local avatar walks in.
// Other colliders and remote avatars are ignored; the volume fires once per life of its object (a room
// scene load).
#include <string>

#include "platform/engine/Component.h"
#include "platform/physics/Collider.h"

class OnTriggerDialogue : public Platform::Component, public Platform::ITriggerHandler {
public:
    std::string TypeName() const override { return "OnTriggerDialogue"; }

    bool hasTriggered = false;

    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider&) override {}
};
