#pragma once
// Draws what one camera sees: every enabled Ground (platform/engine/Ground.h), then every enabled
// CameraFacingShape (platform/engine/CameraFacingShape.h) over it, projected with the camera's own
// view and projection matrices (whatever they hold: perspective, orthographic or a game's oblique one)
// into the camera's viewport, farthest first, with name plates drawn as text at their place in the
// world. A visible SpriteRenderer (platform/engine/SpriteRenderer.h) is drawn the same way, as a
// billboard standing on its object's position, 100 of its pixels to a world unit times the object's
// scale, tinted by its colour and flipped as it says. A shape behind the camera or outside its clip planes is
// left out; a ground is cut to the view, so only its part in front of the camera is drawn.
//
// A camera's view is taken (Prepare) before it is drawn: what it will draw, in order, with a hash of
// all of it (View::look), so a frame whose views and graphics all look as before draws nothing again
// (Repaint.h).
#include <cstdint>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/CameraFacingShape.h"
#include "platform/engine/Ground.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/render/SpriteTextures.h"
#include "platform/render/Surface.h"
#include "platform/render/TextPainter.h"

namespace Platform::Render {

class WorldPainter {
public:
    // What one camera draws this frame; valid until the end of the frame.
    struct View {
        struct Item {
            const CameraFacingShape* shape;  // either a shape...
            const SpriteRenderer* renderer;  // ...or a sprite renderer
            glm::vec3 view;                  // the object's position in view space
        };
        struct Flat {
            const Ground* ground;
            float depth;  // the centre's view z
        };
        Rect viewport;
        glm::mat4 view{1.0f}, projection{1.0f};
        std::vector<Flat> grounds;  // farthest first
        std::vector<Item> items;    // farthest first
        std::uint64_t look = 0;
    };

    WorldPainter(Surface& surface, SpriteTextures& sprites, TextPainter& text)
        : surface_(surface), sprites_(sprites), text_(text) {}

    // False when the camera's viewport has no area (it draws nothing).
    bool Prepare(const Camera& camera, View& out);
    void Draw(const View& view);

private:
    template <class At>
    void DrawSpriteRenderer(const SpriteRenderer& renderer, const At& at);
    template <class At>
    void DrawShape(const CameraFacingShape& shape, const At& at);
    Surface& surface_;
    SpriteTextures& sprites_;
    TextPainter& text_;
};

}  // namespace Platform::Render
