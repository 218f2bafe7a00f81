#pragma once
// A value between minValue and maxValue, shown by stretching fillRect and placing handleRect along the
// slider's direction, and set by pressing or dragging along the handle's area (the handle's parent, or
// the fill's, or the slider's own rectangle). A change raises onValueChanged(value).
#include <string>

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace Platform::UI {

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    std::string TypeName() const override { return "Slider"; }

    Event<float> onValueChanged;
    Ref<RectTransform> fillRect, handleRect;
    Direction direction = Direction::LeftToRight;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    // Each re-applies the range to the value (without notice).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool whole);

    float value() const { return value_; }
    // Clamped to the range and rounded when wholeNumbers; not a number counts as minValue.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float v);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

protected:
    void Awake() override { ShowValue(); }

private:
    void Set(float v, bool notify);
    void ShowValue();
    void SetFromPointer(glm::vec2 screen);
    float min_ = 0.0f, max_ = 1.0f, value_ = 0.0f;
    bool whole_ = false;
};

}  // namespace Platform::UI
