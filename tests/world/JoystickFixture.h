#pragma once
// A HUD-like canvas for the touch inputs: the joystick ring at (100, 100, 200, 200) (centre (200, 200))
// with a 100 x 100 knob, so the knob travels 50 pixels each way, and a button "Sprint" at
// (1600, 100, 200, 200). Everything else on the 1920 x 1080 screen is world.
#include <gtest/gtest.h>

#include "tests/support/UiFixture.h"
#include "world/control/MobileInputController.h"

namespace WorldTest {

using namespace Platform;
using namespace Platform::UI;

inline constexpr glm::vec2 kRingCentre{200, 200};
inline constexpr float kTravel = 50;
inline constexpr glm::vec2 kWorldPoint{1000, 600};
inline constexpr glm::vec2 kButtonPoint{1700, 200};

class JoystickWorld : public UiTest::UiWorld {
public:
    explicit JoystickWorld(glm::vec2 knobSize = {100, 100}) {
        RectTransform& canvas = NewCanvas("HUD");
        RectTransform& ring = NewRect("Ring", canvas, {100, 100, 200, 200});
        ring.SetPivot({0.5f, 0.5f});
        ring.SetAnchoredPosition(kRingCentre);
        ring.GetGameObject().AddComponent<Image>();
        RectTransform& knob = RectTransform::Create("Knob", &ring);
        knob.SetSizeDelta(knobSize);
        knob.GetGameObject().AddComponent<Image>().raycastTarget = false;
        joystick = &ring.GetGameObject().AddComponent<MobileInputController>();
        joystick->Background = ring;
        joystick->Knob = knob;
        NewButton("Sprint", canvas, {1600, 100, 200, 200});
    }

    glm::vec2 KnobCentre() const { return joystick->Knob->LocalToScreen({0, 0}); }

    // Points the joystick as a pointer down at the screen point would, then runs the frame that reads it.
    void PointAt(glm::vec2 p) {
        PointerEventData e;
        e.position = p;
        joystick->OnPointerDown(e);
        Step();
    }

    MobileInputController* joystick = nullptr;
};

}  // namespace WorldTest
