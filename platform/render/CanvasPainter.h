#pragma once
// Draws canvases: each widget of a canvas in its resolved screen rectangle, in the order the UI keeps
// for drawing and taps alike (UiRegistry.h: parents before children and earlier siblings first, so
// later ones lie on top, as taps see them), skipping inactive objects and disabled graphics, and
// leaving child canvases to their own turn.
//   Image   the sprite's texture tinted by the colour, or a solid rectangle of the colour without one;
//           Filled images show fillAmount of themselves by their fill method, origin and direction.
//   Text    its runs in their colours and sizes, aligned, wrapped and truncated as the label says.
//   InputField  its text component's characters as dots when masked, and a blinking caret while
//           focused.
// Canvas-group alphas multiply down the tree (a group that ignores its parents starts again). A Mask
// clips what lies below its object to its rectangle, and a scroll list clips its content to its
// viewport.
//
// A canvas is drawn graphic by graphic (Draw), so that a frame can draw again only the graphics that lie
// where something changed (Repaint.h); Look hashes everything Draw reads of a graphic.
#include <cstdint>
#include <unordered_map>

#include "platform/render/SpriteTextures.h"
#include "platform/render/Surface.h"
#include "platform/render/TextPainter.h"
#include "platform/ui/UI.h"
#include "platform/ui/UiRegistry.h"

namespace Platform::Render {

class CanvasPainter {
public:
    CanvasPainter(Surface& surface, SpriteTextures& sprites, TextPainter& text)
        : surface_(surface), sprites_(sprites), text_(text) {}

    // Once a frame before the canvases: which texts belong to input fields, and whether carets show.
    void BeginFrame();
    // Whether the graphic can draw anything: not under a zero alpha or an empty clip, not a mask's
    // hidden graphic, an image or a text.
    bool Shows(const UI::UiEntry& e) const;
    std::uint64_t Look(const UI::UiEntry& e);
    void Draw(const UI::UiEntry& e);

private:
    void DrawImage(const UI::Image& image, const Rect& r, float alpha);
    void DrawFilled(const UI::Image& image, const Rect& r, UI::Color color, SDL_Texture* texture);
    void DrawLabel(const UI::Text& text, const Rect& r, float alpha);
    void Clip(const std::optional<Rect>& clip);
    const UI::InputField* FieldOf(const UI::Text& text) const;

    Surface& surface_;
    SpriteTextures& sprites_;
    TextPainter& text_;
    std::unordered_map<const UI::Text*, const UI::InputField*> fieldTexts_;
    bool caretOn_ = false;  // this frame's half of the carets' blink
};

}  // namespace Platform::Render
