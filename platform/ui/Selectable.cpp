/*
 * Derives a widget's state on demand and finds its neighbours for directional moves. Only the
 * pressed and hovered flags are kept here, set by the pointer handlers; the selection belongs to
 * the EventSystem and is compared by GameObject. Directional lookups return the explicit field in
 * Explicit mode and otherwise search the selectables on screen.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace Platform::UI {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(GetGameObject());
}

bool Selectable::IsSelected() const {
    const EventSystem* es = EventSystem::current();
    return es && es->currentSelectedGameObject() == &GetGameObject();
}

// The order of the tests is the priority: a widget that is pressed, selected and hovered reads
// Pressed, and one that takes no input reads Disabled whatever its flags say.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (pressed_)
        return SelectionState::Pressed;
    if (IsSelected())
        return SelectionState::Selected;
    return hovered_ ? SelectionState::Highlighted : SelectionState::Normal;
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current())
        es->SetSelectedGameObject(&GetGameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable())
        return;
    // Set before Select(), so code that runs on the selection change already reads Pressed.
    pressed_ = true;
    Select();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable(), so a widget that stops taking input in mid-press
    // does not stay pressed.
    pressed_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
}

void Selectable::OnDisable() {
    // A disabled widget may get no up or exit notification, so both flags are dropped here and do
    // not show when it is enabled again.
    pressed_ = hovered_ = false;
    // IsSelected() is true only when there is a current EventSystem, so the pointer needs no test
    // of its own.
    if (IsSelected())
        EventSystem::current()->SetSelectedGameObject(nullptr);
}

Selectable* Selectable::FindSelectableOnUp() const {
    if (navigation.mode == Navigation::Mode::Explicit)
        return navigation.selectOnUp.Get();
    return FindSelectable({0, 1});
}
Selectable* Selectable::FindSelectableOnDown() const {
    if (navigation.mode == Navigation::Mode::Explicit)
        return navigation.selectOnDown.Get();
    return FindSelectable({0, -1});
}
Selectable* Selectable::FindSelectableOnLeft() const {
    if (navigation.mode == Navigation::Mode::Explicit)
        return navigation.selectOnLeft.Get();
    return FindSelectable({-1, 0});
}
Selectable* Selectable::FindSelectableOnRight() const {
    if (navigation.mode == Navigation::Mode::Explicit)
        return navigation.selectOnRight.Get();
    return FindSelectable({1, 0});
}

Selectable* Selectable::FindSelectable(glm::vec2 direction) const {
    if (navigation.mode == Navigation::Mode::None)
        return nullptr;
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own)
        return nullptr;
    // From the middle of the edge facing that way to each candidate's centre: the best is the one most
    // in that direction for its distance (the projection over the squared distance).
    const Rect r = own->ScreenRect();
    // For a rectangle at (0, 0) sized 100 by 40 and direction (0, 1), this is (50, 20) + (0, 20) =
    // (50, 40), the middle of the top edge.
    const glm::vec2 from = Center(r) + direction * glm::vec2(r.width, r.height) * 0.5f;
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
        if (s == this || !s->IsInteractable() || s->navigation.mode == Navigation::Mode::None)
            continue;
        const RectTransform* rt = s->GetComponent<RectTransform>();
        if (!rt)
            continue;
        const glm::vec2 v = Center(rt->ScreenRect()) - from;
        const float along = glm::dot(direction, v);
        // Drops candidates behind or level with the edge; it also keeps v from being zero, so the
        // division below is defined.
        if (along <= 0.0f)
            continue;
        // Seen from (50, 40) going up, a centre at (50, 80) scores 40 / 1600 = 0.025 and one at
        // (80, 70) scores 30 / 1800 = 0.017, so the one straight ahead wins. On a tie the first
        // one found stays.
        const float score = along / glm::dot(v, v);
        if (score > bestScore) {
            bestScore = score;
            best = s;
        }
    }
    return best;
}

}  // namespace Platform::UI
