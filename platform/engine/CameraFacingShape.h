#pragma once
// What an object of the world looks like until it has a model of its own: a shape or a sprite that
// always faces the camera, size world units wide and high, standing on the object's position at its
// pivot (0.5, 0: feet on the ground), with an optional name plate above it. Scene builders add it:
//
//   auto& look = avatar.AddComponent<Platform::CameraFacingShape>();
//   look.color = {0.2f, 0.6f, 1.0f, 1.0f};
//   look.size = {0.8f, 1.8f};
//   look.namePlate = "Mira";
//
// Drawn (by a renderer, when there is one) by every enabled camera while it is enabled on an active
// object, farthest first; headless it only holds what would be drawn. Colours are red, green, blue and
// alpha in 0..1, as the UI's.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"

namespace Platform {

class CameraFacingShape : public Component {
public:
    enum class Shape { Rectangle, Ellipse };

    std::string TypeName() const override { return "CameraFacingShape"; }

    Shape shape = Shape::Rectangle;
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};  // the shape's colour, or the sprite's tint
    SpritePtr sprite;                         // drawn instead of the shape when it has a picture
    glm::vec2 size{1.0f, 1.0f};
    glm::vec2 pivot{0.5f, 0.0f};

    std::string namePlate;  // "": none
    glm::vec4 namePlateColor{1.0f, 1.0f, 1.0f, 1.0f};
    float namePlateHeight = 0.3f;  // the text's size in world units

    // The enabled ones of the current engine, in creation order (no scan of the scene); valid until
    // one of them is enabled or disabled.
    static const std::vector<CameraFacingShape*>& Enabled();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
