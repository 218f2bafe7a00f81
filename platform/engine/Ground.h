#pragma once
// A flat coloured quad lying in the object's local x-z plane: the ground under what stands in a room.
// It spans size.x along the object's local x and size.y along its local z from the object's position
// (the corner, as Terrain's heights do), turned and scaled with the object. Scene builders add it:
//
//   auto& floor = terrainObject.AddComponent<Platform::Ground>();
//   floor.color = {0.3f, 0.45f, 0.3f, 1.0f};
//   floor.size = {40.0f, 40.0f};
//
// Drawn (by a renderer, when there is one) by every enabled camera while it is enabled on an active
// object, under every camera-facing shape (what stands on the ground is drawn over it whatever its
// distance), farthest first by its centre among other grounds. The part behind the camera or outside
// its clip planes is cut off, so a quad reaching under and behind the camera draws only what lies in
// view.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace Platform {

class Ground : public Component {
public:
    std::string TypeName() const override { return "Ground"; }

    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec2 size{1.0f, 1.0f};  // along local x and local z, in local units

    // The enabled ones of the current engine, in creation order (no scan of the scene); valid until
    // one of them is enabled or disabled.
    static const std::vector<Ground*>& Enabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
