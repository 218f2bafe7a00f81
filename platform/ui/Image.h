#pragma once
// A sprite tinted by a colour, drawn over its rectangle; Filled images show only fillAmount of it (a
// bar, a countdown ring). No sprite draws the plain colour. The drawing itself is a renderer's; this
// holds what it needs and what a test reads.
#include <string>

#include "platform/engine/Sprite.h"
#include "platform/ui/Graphic.h"

namespace Platform::UI {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::string TypeName() const override { return "Image"; }

    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; radial: the start side
    bool fillClockwise = true;
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number counts as 0.
    void SetFillAmount(float amount);

    // Makes the rectangle the sprite's size in pixels (nothing without a sprite).
    void SetNativeSize();

private:
    float fillAmount_ = 1.0f;
};

}  // namespace Platform::UI
