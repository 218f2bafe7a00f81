#pragma once
// What an object of the world looks like until it has a model of its own: a shape or a sprite that
// always faces the camera, size world units wide and high, standing on the object's position at its
// pivot (0.5, 0: feet on the ground), with an optional name plate above it. Scene builders add it:
//
//   auto& look = avatar.AddComponent<Platform::Render::Billboard>();
//   look.color = {0.2f, 0.6f, 1.0f, 1.0f};
//   look.size = {0.8f, 1.8f};
//   look.namePlate = "Mira";
//
// Drawn by every enabled camera while it is enabled on an active object, farthest first.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Color.h"

namespace Platform::Render {

class Billboard : public Component {
public:
    enum class Shape { Rectangle, Ellipse };

    std::string TypeName() const override { return "Billboard"; }

    Shape shape = Shape::Rectangle;
    UI::Color color = UI::Colors::White;  // the shape's colour, or the sprite's tint
    SpritePtr sprite;                     // drawn instead of the shape when it has a picture
    glm::vec2 size{1.0f, 1.0f};
    glm::vec2 pivot{0.5f, 0.0f};

    std::string namePlate;  // "": none
    UI::Color namePlateColor = UI::Colors::White;
    float namePlateHeight = 0.3f;  // the text's size in world units
};

}  // namespace Platform::Render
