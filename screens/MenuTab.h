#pragma once
// The face of the menu screens' tabs and use buttons, drawn by code: a dark panel with a light rim. The
// screens tint these buttons (white when off, their highlight colour when chosen or usable), and a tint
// multiplies the picture, so the rim and the white caption above it show either way.
#include "platform/engine/Sprite.h"
#include "platform/ui/Button.h"

namespace Harrowlane::Core::UI {

Platform::SpritePtr MenuTabFace();
// Gives the button's face that picture.
void UseMenuTabFace(Platform::UI::Button& button);

}  // namespace Harrowlane::Core::UI
