/*
 * Keeps a value within a range and maps it to and from a position along one screen axis. Setters
 * and pointer input all go through Set, which limits the value, stores it, moves the fill and
 * handle anchors, and then notifies if asked. Set the range before the value: with the default
 * range 0 to 1, SetValue(7) stores 1, and raising the maximum later does not bring the 7 back.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace Platform::UI {
namespace {

bool Reversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}
int AxisOf(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}

}  // namespace

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, false);
}
void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, false);
}
void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, false);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // An empty range reads 0 instead of dividing by zero. A range that runs downwards works too:
    // from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float v) {
    SetValue(std::lerp(min_, max_, std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f)));
}

void Slider::Set(float v, bool notify) {
    // min_ may be greater than max_, and std::clamp needs its bounds in order.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    float next = std::isnan(v) ? min_ : std::clamp(v, lo, hi);
    if (whole_)
        next = std::round(next);
    if (next == value_)
        return;
    // Stored before ShowValue(), which reads it through normalizedValue(); listeners come last, so
    // they find the new value and the moved handle.
    value_ = next;
    ShowValue();
    if (notify)
        onValueChanged.Raise(value_);
}

void Slider::ShowValue() {
    const int axis = AxisOf(direction);
    float n = normalizedValue();
    // For RightToLeft at 0.25, n becomes 0.75: the fill spans anchors 0.75 to 1 and the handle
    // sits at 0.75. The anchors of the other axis are kept.
    if (Reversed(direction))
        n = 1.0f - n;
    if (RectTransform* fill = fillRect.Get()) {
        glm::vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
        lo[axis] = Reversed(direction) ? n : 0.0f;
        hi[axis] = Reversed(direction) ? 1.0f : n;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Get()) {
        glm::vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
        lo[axis] = hi[axis] = n;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(glm::vec2 screen) {
    const RectTransform* area = nullptr;
    // The handle's anchors are fractions of its parent, so measuring the pointer against that same
    // rectangle puts the handle under the pointer.
    if (const RectTransform* h = handleRect.Get())
        area = h->ParentRect();
    if (!area)
        if (const RectTransform* f = fillRect.Get())
            area = f->ParentRect();
    if (!area)
        area = GetComponent<RectTransform>();
    if (!area)
        return;
    const Rect r = area->ScreenRect();
    const int axis = AxisOf(direction);
    const float start = axis == 0 ? r.x : r.y, length = axis == 0 ? r.width : r.height;
    if (length <= 0.0f)
        return;
    // With start 100 and length 200, a pointer at 150 gives 0.25, or 0.75 after the flip for a
    // reversed direction. Pointers past either end count as that end.
    float n = std::clamp((screen[axis] - start) / length, 0.0f, 1.0f);
    if (Reversed(direction))
        n = 1.0f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable())
        SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable())
        SetFromPointer(e.position);
}

}  // namespace Platform::UI
