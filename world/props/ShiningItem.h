#pragma once
// A shine that sweeps over an item's sprite, over and over: the band ("_Width" = width on the sprite's
// own material) sweeps ("_TimeController" from 0 to 1) over shiningTime seconds, holds 1 s, hides
// ("_Width" = 0) and pauses 1 s; the frame after, the next cycle starts. One cycle runs at a time.
//
// Switched off midway, the cycle stops with its object; switched on again, a new one starts.
//
// Needs a SpriteRenderer on its object; without one it does nothing. A shiningTime of 0 or less sweeps
// at once.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"

class ShiningItem : public Platform::Component {
public:
    std::string TypeName() const override { return "ShiningItem"; }

    float shiningTime = 1.0f;
    float width = 0.2f;
    Platform::Ref<Platform::SpriteRenderer> sr;
    bool isShining = false;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override { isShining = false; }

private:
    void StartCycle();
    static Platform::Routine Shine(Platform::Ref<ShiningItem> self);
};
