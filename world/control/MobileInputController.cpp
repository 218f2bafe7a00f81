/*
 * Converts pointer positions into a stick vector and a knob position, and turns that vector into
 * whole-number axes. PointTo and Release write PointPosition, and Update derives Horizontal and
 * Vertical from it, so a pointer event reaches the axes at the next Update.
 */
#include "world/control/MobileInputController.h"

#include <cmath>

#include "platform/engine/Mathf.h"

using Platform::Mathf;
using Platform::UI::RectTransform;

namespace {

// The finger's offset along one axis as a share of the knob's travel; no travel gives 0.
float Share(float finger, float centre, float ringSize, float knobSize) {
    // Half the size difference: a ring of 200 and a knob of 80 give 60, so a finger 30 off centre
    // has a share of 0.5.
    const float travel = (ringSize - knobSize) * 0.5f;
    const float share = (finger - centre) / travel;
    // Zero travel divides to infinity or NaN, which ends here as 0.
    return std::isfinite(share) ? share : 0.0f;
}

}  // namespace

void MobileInputController::Update() {
    Horizontal = Mathf::Round(PointPosition.x);
    Vertical = Mathf::Round(PointPosition.y);
}

void MobileInputController::OnDisable() {
    Release();
    // Set directly, since Release resets only PointPosition and leaves the axes to Update.
    Horizontal = Vertical = 0.0f;
    sprintPressed = false;
}

void MobileInputController::PointTo(glm::vec2 p) {
    RectTransform* ring = Background.Get();
    RectTransform* knob = Knob.Get();
    if (!ring || !knob || !std::isfinite(p.x) || !std::isfinite(p.y))
        return;
    const glm::vec2 c = ring->LocalToScreen({0, 0});
    const Platform::Rect ringRect = ring->rect();
    const Platform::Rect knobRect = knob->rect();
    glm::vec2 pp{Share(p.x, c.x, ringRect.width, knobRect.width),
                 Share(p.y, c.y, ringRect.height, knobRect.height)};
    // Shares of 3 and 4 have length 5 and become 0.6 and 0.8, which keeps the direction. The test
    // also keeps a zero vector from being divided.
    const float length = glm::length(pp);
    if (length > 1.0f)
        pp /= length;
    PointPosition = pp;
    // Uses the limited vector, so a finger outside the ring does not pull the knob along; offset
    // scales the drawn knob but not PointPosition.
    PlaceKnob({c.x + offset * pp.x * (ringRect.width - knobRect.width) * 0.5f,
               c.y + pp.y * (ringRect.height - knobRect.height) * 0.5f * offset});
}

void MobileInputController::Release() {
    PointPosition = {0, 0};
    if (RectTransform* ring = Background.Get())
        PlaceKnob(ring->LocalToScreen({0, 0}));
}

void MobileInputController::PlaceKnob(glm::vec2 screenPoint) {
    if (RectTransform* knob = Knob.Get())
        knob->SetScreenPosition(screenPoint);
}

void MobileInputController::EnableInteract() {
    if (auto* b = interactBtn.Get())
        b->interactable = true;
}

void MobileInputController::DisableInteract() {
    if (auto* b = interactBtn.Get())
        b->interactable = false;
}

void MobileInputController::EnableControls() {
    if (auto* o = controlObj.Get())
        o->SetActive(true);
}

void MobileInputController::DisableControls() {
    if (auto* o = controlObj.Get())
        o->SetActive(false);
}
