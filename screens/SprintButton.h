#pragma once
// The HUD's sprint button: while a finger (or the mouse) holds it down, the joystick's avatar sprints;
// lifting it, or the button hiding with the HUD, lets the avatar walk again. It takes the press through
// the event system like any widget, so it needs a graphic that takes taps on its object or below.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerEvents.h"
#include "world/control/MobileInputController.h"

class SprintButton : public Platform::Component,
                     public Platform::UI::IPointerDownHandler,
                     public Platform::UI::IPointerUpHandler {
public:
    std::string TypeName() const override { return "SprintButton"; }

    Platform::Ref<MobileInputController> joystick;

    void OnPointerDown(Platform::UI::PointerEventData&) override {
        if (MobileInputController* stick = joystick.Get())
            stick->OnSprintDown();
    }
    void OnPointerUp(Platform::UI::PointerEventData&) override { LetGo(); }

protected:
    // The pointer up of a press held while the button hides never comes.
    void OnDisable() override { LetGo(); }

private:
    void LetGo() {
        if (MobileInputController* stick = joystick.Get())
            stick->OnSprintUp();
    }
};
