#pragma once
// Settings of a developer's map tool: a terrain, the rectangle between two markers, and the objects that
// mark blocked and free cells. It only carries them; nothing in the game reads them at run time.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

class MapConfig : public Platform::Component {
public:
    std::string TypeName() const override { return "MapConfig"; }

    bool ShowResult = false;
    Platform::Ref<Platform::GameObject> Terrain;
    // Marker objects; their positions span the rectangle.
    Platform::Ref<Platform::GameObject> LowerLeft, UpperRight;
    Platform::Ref<Platform::GameObject> Blocked, Free;
};
