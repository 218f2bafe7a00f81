#pragma once
// A scroll list: content (usually taller or wider than the viewport) moves under the viewport by
// dragging, and stays covering it (clamped, no elasticity or inertia). normalizedPosition is (0, 0)
// with the content's left and bottom edges showing and (1, 1) with its right and top edges showing;
// an axis whose content fits in the viewport does not scroll and reads 0. A change raises
// onValueChanged(normalizedPosition). The taps on rows still reach their buttons until a drag begins;
// then the drag belongs to the list and the row's press ends without a click. The viewport clips what
// lies below it, for drawing and for taps alike: a row scrolled out of view takes no tap.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/PointerEvents.h"

namespace Platform::UI {

class RectTransform;

class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::string TypeName() const override { return "ScrollRect"; }

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    Event<glm::vec2> onValueChanged;

    glm::vec2 normalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);

    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData&) override {}

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Moves the content by pixels, keeping it over the viewport on scrolling axes; raises the event.
    void MoveBy(glm::vec2 pixels);
    const RectTransform* View() const;
};

}  // namespace Platform::UI
