#pragma once
// Draws what one camera sees: every enabled Ground (platform/engine/Ground.h), then every enabled
// CameraFacingShape (platform/engine/CameraFacingShape.h) over it, projected with the camera's own
// view and projection matrices (whatever they hold: perspective, orthographic or a game's oblique one)
// into the camera's viewport, farthest first, with name plates drawn as text at their place in the
// world. A visible SpriteRenderer (platform/engine/SpriteRenderer.h) is drawn the same way, as a
// billboard standing on its object's position, 100 of its pixels to a world unit times the object's
// scale, tinted by its colour and flipped as it says. A shape behind the camera or outside its clip planes is
// left out; a ground is cut to the view, so only its part in front of the camera is drawn.
#include "platform/engine/Camera.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/render/SpriteTextures.h"
#include "platform/render/Surface.h"
#include "platform/render/TextPainter.h"

namespace Platform::Render {

class WorldPainter {
public:
    WorldPainter(Surface& surface, SpriteTextures& sprites, TextPainter& text)
        : surface_(surface), sprites_(sprites), text_(text) {}

    void Draw(const Camera& camera);

private:
    template <class At>
    void DrawSpriteRenderer(const SpriteRenderer& renderer, const At& at);
    Surface& surface_;
    SpriteTextures& sprites_;
    TextPainter& text_;
};

}  // namespace Platform::Render
