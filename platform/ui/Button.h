#pragma once
// A button: a click (press and release over it) raises onClick while it takes input.
#include <string>

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform::UI {

class Button : public Selectable, public IPointerClickHandler {
public:
    std::string TypeName() const override { return "Button"; }

    Event<> onClick;

    void OnPointerClick(PointerEventData&) override {
        if (IsInteractable())
            onClick.Raise();
    }
};

}  // namespace Platform::UI
