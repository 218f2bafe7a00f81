#pragma once
// The on-screen joystick of the HUD: a ring (Background) with a knob that follows the finger. Pointer
// down and every drag event place the finger relative to the ring (PointPosition, each component in
// -1..1, length at most 1) and move the knob after it; pointer up, end drag and Clear() centre both.
// Every frame the two axis outputs snap PointPosition to whole numbers (half to even), so Horizontal
// and Vertical are each -1, 0 or 1 and a held finger moves the avatar in one of eight directions.
//
// Units: the finger and the ring's position are screen pixels, the ring's and knob's widths are their
// own layout units; on a canvas scaled by 1 the two agree.
//
// The HUD binds it to the local avatar's controller, which reads Coordinate() and sprintPressed every
// frame; the HUD's sprint button calls OnSprintDown / OnSprintUp.
//
// Hidden (its object switched off, or the component disabled) it lets go: the finger and the sprint
// button are released and both outputs read 0 at once, since the pointer up of a finger held while the
// HUD hides never comes.
//
// Dropped: a pointer position that is not finite (nothing moves, the last position stays). A knob as
// wide (or high) as its ring leaves no travel on that axis: that component is 0.
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"

class MobileInputController : public Platform::Component,
                              public Platform::UI::IBeginDragHandler,
                              public Platform::UI::IDragHandler,
                              public Platform::UI::IEndDragHandler,
                              public Platform::UI::IPointerDownHandler,
                              public Platform::UI::IPointerUpHandler {
public:
    std::string TypeName() const override { return "MobileInputController"; }

    Platform::Ref<Platform::UI::RectTransform> Background;
    Platform::Ref<Platform::UI::RectTransform> Knob;
    Platform::Ref<Platform::UI::Button> interactBtn;
    Platform::Ref<Platform::GameObject> controlObj;

    float Horizontal = 0.0f;
    float Vertical = 0.0f;
    bool sprintPressed = false;
    float offset = 1.0f;
    glm::vec2 PointPosition{0.0f};

    void OnBeginDrag(Platform::UI::PointerEventData&) override {}
    void OnDrag(Platform::UI::PointerEventData& e) override { PointTo(e.position); }
    void OnEndDrag(Platform::UI::PointerEventData&) override { Release(); }
    void OnPointerDown(Platform::UI::PointerEventData& e) override { PointTo(e.position); }
    void OnPointerUp(Platform::UI::PointerEventData&) override { Release(); }

    // As a pointer up: centres the knob; the outputs follow in the next frame.
    void Clear() { Release(); }
    glm::vec2 Coordinate() const { return {Horizontal, Vertical}; }

    void OnSprintDown() { sprintPressed = true; }
    void OnSprintUp() { sprintPressed = false; }
    void EnableInteract();
    void DisableInteract();
    void OnClickInteract() {}
    void EnableControls();
    void DisableControls();

protected:
    void Update() override;
    void OnDisable() override;

private:
    void PointTo(glm::vec2 screenPoint);
    void Release();
    // Moves the knob so that its pivot lies on the screen point.
    void PlaceKnob(glm::vec2 screenPoint);
};
