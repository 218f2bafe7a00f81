#pragma once
// The local player's glue on the avatar: whether it is the local one, its model's footstep relay and the
// ground detector under it. Input reading, the follow camera and the footstep sounds come with
// character control.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "world/TerrainDetector.h"

class ExamplePlayer : public Platform::Component {
public:
    std::string TypeName() const override { return "ExamplePlayer"; }

    bool isControlled = false;
    std::unique_ptr<TerrainDetector> terrainDetector;
    // Footsteps relayed so far.
    int footSteps = 0;

    // A remote avatar's glue does nothing else, ever.
    void Init(bool controlled);
    void FootStep() { ++footSteps; }
};
