#pragma once
// Base of what a canvas shows (Image, Text): a colour and whether taps stop on it. A graphic takes part
// in taps while it is enabled on an active object under an enabled canvas. Subclasses that override
// OnEnable or OnDisable call these first.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Color.h"

namespace Platform::UI {

class Canvas;
class RectTransform;

class Graphic : public Component {
public:
    Color color = Colors::White;
    // False: taps pass through it to whatever lies beneath (a decoration over a button).
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiRegistry;
    bool registered_ = false;
    // Looked up once: every hover test reads it for every graphic.
    mutable Ref<RectTransform> rect_;
};

}  // namespace Platform::UI
