/*
 * Limits the fill amount and resizes the image's rectangle to its sprite.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

namespace Platform::UI {

void Image::SetFillAmount(float amount) {
    // NaN is tested first because its comparisons are all false and clamp would let it through.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetNativeSize() {
    if (!sprite)
        return;
    if (RectTransform* rt = rectTransform()) {
        // With both anchors at one point the size delta is the size itself, not an addition to the
        // parent's stretch.
        rt->SetAnchorMax(rt->anchorMin());
        rt->SetSizeDelta(glm::vec2(sprite->Size));
    }
}

}  // namespace Platform::UI
