#pragma once
// Shows a sprite in the world at its object's pose (drawn by the renderer when there is one; headless it
// only holds what would be drawn). The lower-case members keep the names the game's host gives them.
//
// Materials: sharedMaterial is the one the renderer shares between sprites; material() gives this
// renderer its own copy the first time it is asked, so a shine written to one sprite stays on it.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Material.h"
#include "platform/engine/Sprite.h"

namespace Platform {

class SpriteRenderer : public Component {
public:
    std::string TypeName() const override { return "SpriteRenderer"; }

    SpritePtr sprite;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    bool flipX = false, flipY = false;
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    std::shared_ptr<Material> sharedMaterial;

    // This renderer's own material: a copy of sharedMaterial (or a new one without it) made on first use.
    Material& material() {
        if (!ownMaterial_) {
            ownMaterial_ =
                sharedMaterial ? std::make_shared<Material>(*sharedMaterial) : std::make_shared<Material>();
            ownMaterial_->name += " (Instance)";
            sharedMaterial = ownMaterial_;
        }
        return *ownMaterial_;
    }
    // Whether the renderer would draw this frame: enabled on an active object, with a sprite.
    bool isVisible() const { return IsActiveAndEnabled() && sprite && !sprite->Empty(); }

    // The grid, in world units, that every sprite's drawn position snaps to (0: none). One value for the
    // engine, set around each camera's drawing by whoever sizes that camera to the pixel grid. A negative
    // or non-finite spacing is stored as 0.
    static float pixelSnapSpacing();
    static void SetPixelSnapSpacing(float spacing);

private:
    std::shared_ptr<Material> ownMaterial_;
};

}  // namespace Platform
