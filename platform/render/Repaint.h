#pragma once
// Draws a frame over the picture the last one left, again only where something changed.
//
// A frame is a list of pieces in drawing order: each enabled camera's view of the world
// (WorldPainter.h) with the graphics of the canvases drawn on it, then the other canvases' graphics
// (CanvasPainter.h). Each piece has a key (the camera or the graphic) and a look: a hash of everything
// its drawing reads (rectangles, clips, alphas, colours, sprites, texts, matrices, every shape, ground
// and sprite renderer of a view). So a piece of one look draws the same pixels, and a change that shows
// changes the look of a piece, or the pieces there are, or their order; nothing needs to say it changed.
//
// Against the last frame, a piece is kept when a piece of its key came with the same look, in the same
// order as the other kept pieces; the others are fresh. Outside the pixels that the fresh pieces will
// touch and that the pieces no longer kept touched, only kept pieces draw, in the same order and with
// the same looks over the same background, so those pixels are right already. The frame then
//   - draws nothing when that box is empty (the picture is kept as it is),
//   - draws again inside the box around it, cutting every draw to it, when it is under half the picture,
//   - draws all of it otherwise, and on the first frame, when asked (a picture lost), and when the
//     picture's size or the background changed.
// Where a fresh piece will draw is found before anything is drawn, by drawing it with the surface's
// painting off (Surface.h). Texts of kept pieces keep their word textures (TextPainter::Keep).
#include <cstdint>
#include <vector>

#include "platform/render/CanvasPainter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Surface.h"
#include "platform/render/TextPainter.h"
#include "platform/render/WorldPainter.h"

namespace Platform::Render {

struct Piece {
    const void* key = nullptr;  // the camera or the graphic; compared, never followed
    std::uint64_t look = 0;
    PixelBox bounds;                        // what drawing it touches (known once drawn or measured)
    std::vector<TextPainter::Word*> words;  // the word textures it draws
    bool fresh = true;                      // not kept from the last frame
    // What it is drawn from this frame: a graphic of a canvas, or else the view of that number.
    const UI::UiEntry* entry = nullptr;
    std::size_t view = 0;
};

// Marks each piece of next kept (taking its bounds and words from last) or fresh, and gives the box
// around what the pieces of last that are not kept touched.
PixelBox Compare(std::vector<Piece>& last, std::vector<Piece>& next);

class Repaint {
public:
    Repaint(Surface& surface, CanvasPainter& canvases, WorldPainter& world, TextPainter& text)
        : surface_(surface), canvases_(canvases), world_(world), text_(text) {}

    FrameDrawn Draw(UI::Color background, bool whole);

private:
    void Gather();
    void Paint(Piece& piece, bool record);

    Surface& surface_;
    CanvasPainter& canvases_;
    WorldPainter& world_;
    TextPainter& text_;
    std::vector<Piece> last_, next_;
    std::vector<WorldPainter::View> views_;  // this frame's, the first viewCount_ of them
    std::size_t viewCount_ = 0;
    PixelBox size_;  // the picture's, at the last frame
    UI::Color background_{0.0f};
};

}  // namespace Platform::Render
