/*
 * Stores the snap spacing per engine, outside any single renderer.
 */
#include "platform/engine/SpriteRenderer.h"

#include <cmath>

#include "platform/engine/EngineLocal.h"

namespace Platform {

namespace {
struct SpriteSnap {
    float spacing = 0.0f;
};
}  // namespace

float SpriteRenderer::pixelSnapSpacing() {
    return EngineLocal<SpriteSnap>().spacing;
}

void SpriteRenderer::SetPixelSnapSpacing(float spacing) {
    // Anything but a finite positive number turns snapping off: -1, NaN and infinity are all
    // stored as 0.
    EngineLocal<SpriteSnap>().spacing = std::isfinite(spacing) && spacing > 0.0f ? spacing : 0.0f;
}

}  // namespace Platform
