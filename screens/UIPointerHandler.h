#pragma once
// On a slider: the slider sound when the finger or mouse lets go of it (the value changes themselves
// are silent). A press does nothing.
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/PointerEvents.h"

class UIPointerHandler : public Platform::Component,
                         public Platform::UI::IPointerDownHandler,
                         public Platform::UI::IPointerUpHandler {
public:
    std::string TypeName() const override { return "UIPointerHandler"; }
    void OnPointerDown(Platform::UI::PointerEventData&) override {}
    void OnPointerUp(Platform::UI::PointerEventData&) override;
};
