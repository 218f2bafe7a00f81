#pragma once
// A prop that stands tilted 90 degrees about x and spins at 20 degrees a second about the world
// vertical. The angle starts over at 0 once it would pass 360 (what is past 360 is dropped).
#include <string>

#include "platform/engine/Component.h"

class Rotate_self : public Platform::Component {
public:
    std::string TypeName() const override { return "Rotate_self"; }

    float num = 0.0f;

protected:
    void Update() override;
};
