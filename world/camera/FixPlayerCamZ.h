#pragma once
// Pins its object at local depth -1 in front of its parent, every frame, keeping x and y. player and
// worldCam are placed in scenes and not read.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class FixPlayerCamZ : public Platform::Component {
public:
    std::string TypeName() const override { return "FixPlayerCamZ"; }

    Platform::Ref<Platform::GameObject> player;
    Platform::Ref<Platform::GameObject> worldCam;

protected:
    void Update() override;
};
