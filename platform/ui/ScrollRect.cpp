/*
 * Scrolls a content rectangle under a view rectangle by dragging or by a normalized position. Both
 * routes end in MoveBy, which clamps a shift in screen pixels, converts it to the content parent's
 * units and raises the event. The scroll position is not stored but derived from the two screen
 * rectangles at each read.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRegistry.h"

namespace Platform::UI {
namespace {

// How far the content reaches beyond the view along an axis (0 or less: it fits).
float Hidden(const Rect& content, const Rect& view, int axis) {
    return axis == 0 ? content.width - view.width : content.height - view.height;
}
float Lo(const Rect& r, int axis) {
    return axis == 0 ? r.x : r.y;
}

}  // namespace

void ScrollRect::OnEnable() {
    UiRegistry::Current().Add(*this);
}

void ScrollRect::OnDisable() {
    UiRegistry::Current().Remove(*this);
}

const RectTransform* ScrollRect::View() const {
    if (const RectTransform* v = viewport.Get())
        return v;
    return GetComponent<RectTransform>();
}

glm::vec2 ScrollRect::normalizedPosition() const {
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v)
        return {0, 0};
    const Rect cr = c->ScreenRect(), vr = v->ScreenRect();
    glm::vec2 out{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Hidden(cr, vr, axis);
        // Content that fits would give a zero or negative divisor, so its axis stays 0.
        if (hidden > 0.0f)
            out[axis] = (Lo(vr, axis) - Lo(cr, axis)) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    const RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v)
        return;
    const Rect cr = c->ScreenRect(), vr = v->ScreenRect();
    glm::vec2 shift{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Hidden(cr, vr, axis);
        // std::clamp would let a NaN through, so it is replaced by 0 first.
        const float n = std::isnan(position[axis]) ? 0.0f : std::clamp(position[axis], 0.0f, 1.0f);
        if (hidden > 0.0f)
            shift[axis] = (Lo(vr, axis) - n * hidden) - Lo(cr, axis);
    }
    MoveBy(shift);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    // The other axis is passed back as it reads now, so it stays in place apart from rounding and
    // clamping.
    SetNormalizedPosition({v, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    SetNormalizedPosition({normalizedPosition().x, v});
}

void ScrollRect::OnDrag(PointerEventData& e) {
    // The two flags limit only drags; the normalized setters move either axis regardless.
    MoveBy({horizontal ? e.delta.x : 0.0f, vertical ? e.delta.y : 0.0f});
}

void ScrollRect::MoveBy(glm::vec2 pixels) {
    RectTransform* c = content.Get();
    const RectTransform* v = View();
    if (!c || !v)
        return;
    const Rect cr = c->ScreenRect(), vr = v->ScreenRect();
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = Hidden(cr, vr, axis);
        if (hidden <= 0.0f) {
            pixels[axis] = 0.0f;
            continue;
        }
        // The content's low edge stays between the view's low edge and `hidden` below it.
        const float lo = Lo(cr, axis) + pixels[axis];
        // With the view's low edge at 100 and 300 hidden, the content's low edge may lie from -200
        // to 100; at 50, a drag of 80 is cut to 50.
        pixels[axis] = std::clamp(lo, Lo(vr, axis) - hidden, Lo(vr, axis)) - Lo(cr, axis);
    }
    if (pixels == glm::vec2(0.0f))
        return;
    const glm::vec2 before = normalizedPosition();
    const RectTransform* parent = c->ParentRect();
    const glm::vec2 units = parent ? parent->UnitsToPixels() : glm::vec2(1.0f);
    // A zero scale on either axis would make the division below non-finite, so neither axis moves.
    if (units.x == 0.0f || units.y == 0.0f)
        return;
    c->SetAnchoredPosition(c->anchoredPosition() + pixels / units);
    if (normalizedPosition() != before)
        onValueChanged.Raise(normalizedPosition());
}

}  // namespace Platform::UI
