#pragma once
// Clips what lies below its object to the object's rectangle when drawn (a scroll list's viewport, a
// round portrait frame drawn square). showMaskGraphic false hides the object's own graphic while it
// still clips. Taps are clipped as the drawing is: a child's part outside the mask takes no tap, which
// then reaches what is drawn beneath.
#include <string>

#include "platform/engine/Component.h"

namespace Platform::UI {

class Mask : public Component {
public:
    std::string TypeName() const override { return "Mask"; }

    bool showMaskGraphic = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform::UI
