#pragma once
// On an avatar's model: relays the model's "FootStep" animation event to the local player's glue, which
// plays the footstep sound of the ground under it. Only the local avatar's listener is bound, so remote
// avatars make no footstep sounds.
#include <string>

#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "world/control/ExamplePlayer.h"

class AnimEventListener : public Platform::Component, public Platform::IAnimationEventHandler {
public:
    std::string TypeName() const override { return "AnimEventListener"; }

    Platform::Ref<ExamplePlayer> examplePlayer;

    void Init(ExamplePlayer* player) { examplePlayer = player; }
    void FootStep() {
        if (ExamplePlayer* player = examplePlayer.Get())
            player->FootStep();
    }
    void OnAnimationEvent(const Platform::AnimationEvent& e) override {
        if (e.functionName == "FootStep")
            FootStep();
    }
};
