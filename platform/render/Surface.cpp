#include "platform/render/Surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform::Render {
namespace {

Uint8 Channel(float v) {
    if (!(v > 0.0f))
        return 0;
    return static_cast<Uint8>(std::lround(std::min(v, 1.0f) * 255.0f));
}

SDL_Color ToSdl(UI::Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

}  // namespace

glm::ivec2 Surface::Size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

void Surface::Clear(UI::Color color) {
    SetClip(std::nullopt);
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

SDL_FRect Surface::Flip(const Rect& r) const {
    const float height = static_cast<float>(Size().y);
    return {r.x, height - (r.y + r.height), r.width, r.height};
}

void Surface::SetClip(const std::optional<Rect>& clip) {
    clip_ = clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_FRect f = Flip(*clip);
    // Whole pixels whose centres lie inside, so two clips that touch share no pixel.
    const int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
    const int x1 = static_cast<int>(std::lround(f.x + f.w)), y1 = static_cast<int>(std::lround(f.y + f.h));
    // An empty SDL clip rectangle means "no clip", so an empty one becomes a pixel off the surface.
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (r.w == 0 || r.h == 0)
        r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

void Surface::FillRect(const Rect& r, UI::Color color) {
    if (!(r.width > 0) || !(r.height > 0) || !(color.a > 0))
        return;
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    const SDL_FRect f = Flip(r);
    SDL_RenderFillRectF(renderer_, &f);
}

void Surface::DrawTexture(SDL_Texture* texture, const std::optional<SDL_Rect>& src, const Rect& dst,
                          UI::Color color) {
    if (!texture || !(dst.width > 0) || !(dst.height > 0) || !(color.a > 0))
        return;
    const SDL_Color c = ToSdl(color);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const SDL_FRect f = Flip(dst);
    SDL_RenderCopyF(renderer_, texture, src ? &*src : nullptr, &f);
}

void Surface::DrawTriangles(std::span<const Vertex> vertices, SDL_Texture* texture) {
    if (vertices.size() < 3)
        return;
    const float height = static_cast<float>(Size().y);
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (const Vertex& v : vertices)
        out.push_back({{v.position.x, height - v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, out.data(), static_cast<int>(out.size() - out.size() % 3), nullptr,
                       0);
}

}  // namespace Platform::Render
