#pragma once
// Takes its target's rotation every frame, while it has one.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class FaceCamera : public Platform::Component {
public:
    std::string TypeName() const override { return "FaceCamera"; }

    Platform::Ref<Platform::GameObject> target;

protected:
    void Update() override;
};
