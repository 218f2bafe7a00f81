/*
 * Enters a graphic in the UiRegistry while it is enabled, which makes it available to tap tests,
 * and finds the rectangle and canvas it belongs to.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRegistry.h"

namespace Platform::UI {

RectTransform* Graphic::rectTransform() const {
    if (RectTransform* rt = rect_.Get())
        return rt;
    // Runs on first use, and again if the remembered rectangle is gone.
    rect_ = GetComponent<RectTransform>();
    return rect_.Get();
}

Canvas* Graphic::canvas() const {
    // Searched on each call, so moving the graphic under another canvas takes effect at once.
    return GetComponentInParent<Canvas>();
}

void Graphic::OnEnable() {
    UiRegistry::Current().Add(*this);
}

void Graphic::OnDisable() {
    UiRegistry::Current().Remove(*this);
}

}  // namespace Platform::UI
