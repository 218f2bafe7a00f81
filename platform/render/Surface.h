#pragma once
// Drawing on one SDL renderer in the UI's coordinates: pixels with the origin at the bottom left and y
// up (RectTransform.h), colours in 0..1. Everything in this folder draws through it, so the flip to
// SDL's top-left origin and the clip rectangle live in one place.
//
// For a frame that draws only a part of the picture again (Repaint.h), the surface also
//   - records what each draw touches (Record): the box of whole pixels a call may change, one pixel
//     wider on every side than its rectangle or triangles (SDL rounds edges either way), cut to the
//     clip as SDL cuts it; the limit below does not cut what is recorded;
//   - draws nothing while painting is off (SetPainting), only recording, to find where a changed piece
//     will draw before anything is drawn;
//   - keeps every draw and Clear inside a limit box (Limit), by cutting every clip to it.
#include <optional>
#include <span>

#include <SDL.h>
#include <glm/glm.hpp>

#include "platform/engine/Camera.h"
#include "platform/ui/Color.h"

namespace Platform::Render {

struct Vertex {
    glm::vec2 position;  // screen pixels, y up
    UI::Color color;
    glm::vec2 uv{0.0f};  // texture coordinates, v down (0 at the top row)
};

// Whole pixels of the surface as SDL counts them (from the top left, y down), x0..x1 and y0..y1 with
// the far edges outside.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool Overlaps(const PixelBox& o) const {
        return !Empty() && !o.Empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1;
    }
    // The smallest box holding both (an empty box adds nothing).
    PixelBox Union(const PixelBox& o) const;
    PixelBox Intersect(const PixelBox& o) const;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

class Surface {
public:
    explicit Surface(SDL_Renderer* renderer) : renderer_(renderer) {}

    SDL_Renderer* Sdl() const { return renderer_; }
    glm::ivec2 Size() const;
    PixelBox Whole() const;
    // A box of the surface in the UI's coordinates (y up from the bottom left).
    Rect ToRect(const PixelBox& box) const;

    // All of the picture, or only the limit box while there is one.
    void Clear(UI::Color color);
    // Nothing: no clip.
    void SetClip(const std::optional<Rect>& clip);
    const std::optional<Rect>& Clip() const { return clip_; }

    void FillRect(const Rect& r, UI::Color color);
    // src in texture pixels (nothing: all of it); the texture's colour and alpha are multiplied by color.
    void DrawTexture(SDL_Texture* texture, const std::optional<SDL_Rect>& src, const Rect& dst,
                     UI::Color color);
    // Triangles (three vertices each), textured when texture is set.
    void DrawTriangles(std::span<const Vertex> vertices, SDL_Texture* texture = nullptr);

    // What the draws from here on touch is added to *into (nullptr: nothing recorded).
    void Record(PixelBox* into) { record_ = into; }
    void SetPainting(bool on) { painting_ = on; }
    // Nothing: the whole surface. Takes effect on the clip set now.
    void Limit(const std::optional<PixelBox>& box);

private:
    SDL_FRect Flip(const Rect& r) const;
    void ApplyClip();
    // Records the box of these top-left pixel coordinates; false when nothing is to be drawn.
    bool Touch(float x0, float y0, float x1, float y1);
    SDL_Renderer* renderer_;
    std::optional<Rect> clip_;
    std::optional<PixelBox> clipPixels_;  // clip_ in whole pixels as SDL takes it
    std::optional<PixelBox> limit_;
    PixelBox* record_ = nullptr;
    bool painting_ = true;
};

}  // namespace Platform::Render
