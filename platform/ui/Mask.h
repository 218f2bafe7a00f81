#pragma once
// Clips what lies below its object to the object's rectangle when drawn (a scroll list's viewport, a
// round portrait frame drawn square). showMaskGraphic false hides the object's own graphic while it
// still clips. Only the drawing is clipped: taps on a child outside the mask still land (UI.h).
#include <string>

#include "platform/engine/Component.h"

namespace Platform::UI {

class Mask : public Component {
public:
    std::string TypeName() const override { return "Mask"; }

    bool showMaskGraphic = true;
};

}  // namespace Platform::UI
