#pragma once
// Keeps a name plate square to the main camera: every frame it takes the camera's rotation. The camera
// is the main camera of its first frame.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class BillboardText : public Platform::Component {
public:
    std::string TypeName() const override { return "BillboardText"; }

    Platform::Ref<Platform::GameObject> camTransform;

protected:
    void Start() override;
    void Update() override;
};
