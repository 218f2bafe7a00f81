#pragma once
// Drawing on one SDL renderer in the UI's coordinates: pixels with the origin at the bottom left and y
// up (RectTransform.h), colours in 0..1. Everything in this folder draws through it, so the flip to
// SDL's top-left origin and the clip rectangle live in one place.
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

class Surface {
public:
    explicit Surface(SDL_Renderer* renderer) : renderer_(renderer) {}

    SDL_Renderer* Sdl() const { return renderer_; }
    glm::ivec2 Size() const;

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

private:
    SDL_FRect Flip(const Rect& r) const;
    SDL_Renderer* renderer_;
    std::optional<Rect> clip_;
};

}  // namespace Platform::Render
