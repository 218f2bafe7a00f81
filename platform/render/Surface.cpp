/*
 * Turns drawing requests in y-up UI pixels into calls on an SDL renderer that counts y downwards.
 * Each draw flips its coordinates with the current output height, then passes its box to Touch,
 * which adds it to the recorded box and says whether to go on to SDL. SetClip and Limit store
 * separate boxes and both end in ApplyClip, so the clip SDL holds is the overlap of the two.
 */
#include "platform/render/Surface.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Platform::Render {
namespace {

// The negated test also sends NaN to 0, so lround never sees it. A value of 0.5 gives 127.5, which
// rounds to 128, and anything above 1 gives 255.
Uint8 Channel(float v) {
    if (!(v > 0.0f))
        return 0;
    return static_cast<Uint8>(std::lround(std::min(v, 1.0f) * 255.0f));
}

SDL_Color ToSdl(UI::Color c) {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

// A coordinate as a whole pixel, held well inside int (a widget may be placed anywhere).
int PixelFloor(float v) {
    // NaN fails this test and takes the low bound, while PixelCeil sends it to the high bound: a
    // NaN edge widens the recorded box instead of reaching the integer cast.
    if (!(v > -1e8f))
        return -100000000;
    return static_cast<int>(std::floor(std::min(v, 1e8f)));
}
int PixelCeil(float v) {
    if (!(v < 1e8f))
        return 100000000;
    return static_cast<int>(std::ceil(std::max(v, -1e8f)));
}

}  // namespace

PixelBox PixelBox::Union(const PixelBox& o) const {
    // Without the two tests an empty box would still stretch the result: the default box at 0,0
    // joined with 50..60 would reach from 0 to 60.
    if (o.Empty())
        return *this;
    if (Empty())
        return o;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::Intersect(const PixelBox& o) const {
    // Boxes that do not meet come out crossed here (0..10 with 20..30 gives 20..10). They are
    // returned as the default box, so every empty result compares equal.
    const PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    return r.Empty() ? PixelBox{} : r;
}

glm::ivec2 Surface::Size() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return {w, h};
}

PixelBox Surface::Whole() const {
    const glm::ivec2 size = Size();
    return {0, 0, size.x, size.y};
}

Rect Surface::ToRect(const PixelBox& box) const {
    if (box.Empty())
        return Rect{};
    // The box's lower edge y1 becomes the rectangle's y: on a surface 600 high, rows 100..150 give
    // y 450 and height 50.
    const float height = static_cast<float>(Size().y);
    return {static_cast<float>(box.x0), height - static_cast<float>(box.y1),
            static_cast<float>(box.x1 - box.x0), static_cast<float>(box.y1 - box.y0)};
}

void Surface::Clear(UI::Color color) {
    // The clip set before is dropped, not restored, so a caller that needs one sets it again after
    // clearing.
    SetClip(std::nullopt);
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    if (!limit_) {
        SDL_RenderClear(renderer_);
        return;
    }
    // SDL's clear ignores the clip: the limit box is filled instead, written as the clear writes.
    if (limit_->Empty())
        return;
    const SDL_Rect r{limit_->x0, limit_->y0, limit_->x1 - limit_->x0, limit_->y1 - limit_->y0};
    // With blending off, a colour with alpha below 1 replaces the old pixels instead of mixing
    // with them.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(renderer_, &r);
}

SDL_FRect Surface::Flip(const Rect& r) const {
    const float height = static_cast<float>(Size().y);
    return {r.x, height - (r.y + r.height), r.width, r.height};
}

void Surface::SetClip(const std::optional<Rect>& clip) {
    clip_ = clip;
    clipPixels_.reset();
    if (clip) {
        const SDL_FRect f = Flip(*clip);
        // Whole pixels whose centres lie inside, so two clips that touch share no pixel.
        const int x0 = static_cast<int>(std::lround(f.x)), y0 = static_cast<int>(std::lround(f.y));
        // The far edges are rounded themselves, not the sizes: clips 0..10.4 and 10.4..20 both put
        // the shared edge at 10. The max turns a negative size into an empty box.
        const int x1 = static_cast<int>(std::lround(f.x + f.w)),
                  y1 = static_cast<int>(std::lround(f.y + f.h));
        clipPixels_ = PixelBox{x0, y0, std::max(x0, x1), std::max(y0, y1)};
    }
    ApplyClip();
}

void Surface::Limit(const std::optional<PixelBox>& box) {
    // clipPixels_ is left uncut, so lifting the limit brings the full clip back.
    limit_ = box;
    ApplyClip();
}

void Surface::ApplyClip() {
    std::optional<PixelBox> box = clipPixels_;
    if (limit_)
        box = box ? box->Intersect(*limit_) : *limit_;
    if (!box) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // An empty SDL clip rectangle means "no clip", so an empty one becomes a pixel off the surface.
    SDL_Rect r{box->x0, box->y0, box->x1 - box->x0, box->y1 - box->y0};
    if (box->Empty())
        r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

// Callers make no SDL drawing call when this returns false. A draw wholly outside the clip or the
// surface adds an empty box, which Union ignores.
bool Surface::Touch(float x0, float y0, float x1, float y1) {
    if (record_) {
        const PixelBox drawn{PixelFloor(x0) - 1, PixelFloor(y0) - 1, PixelCeil(x1) + 1, PixelCeil(y1) + 1};
        *record_ = record_->Union(drawn.Intersect(clipPixels_ ? *clipPixels_ : Whole()));
    }
    return painting_;
}

void Surface::FillRect(const Rect& r, UI::Color color) {
    // Written as negations so that NaN sizes and alpha are turned away along with zero and
    // negative ones.
    if (!(r.width > 0) || !(r.height > 0) || !(color.a > 0))
        return;
    const SDL_FRect f = Flip(r);
    if (!Touch(f.x, f.y, f.x + f.w, f.y + f.h))
        return;
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &f);
}

void Surface::DrawTexture(SDL_Texture* texture, const std::optional<SDL_Rect>& src, const Rect& dst,
                          UI::Color color) {
    if (!texture || !(dst.width > 0) || !(dst.height > 0) || !(color.a > 0))
        return;
    const SDL_FRect f = Flip(dst);
    if (!Touch(f.x, f.y, f.x + f.w, f.y + f.h))
        return;
    const SDL_Color c = ToSdl(color);
    // SDL keeps these settings on the texture between draws, so each draw sets all of them;
    // otherwise the tint of its last use would carry over.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    SDL_RenderCopyF(renderer_, texture, src ? &*src : nullptr, &f);
}

void Surface::DrawTriangles(std::span<const Vertex> vertices, SDL_Texture* texture) {
    if (vertices.size() < 3)
        return;
    const float height = static_cast<float>(Size().y);
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    // The inverted start values let the first vertex set both corners of the box.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vertex& v : vertices) {
        const SDL_FPoint at{v.position.x, height - v.position.y};
        lo = glm::min(lo, glm::vec2(at.x, at.y));
        hi = glm::max(hi, glm::vec2(at.x, at.y));
        out.push_back({at, ToSdl(v.color), {v.uv.x, v.uv.y}});
    }
    if (!Touch(lo.x, lo.y, hi.x, hi.y))
        return;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // Full white leaves the tint to the vertex colours alone.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Leftover vertices that make no whole triangle are cut off: seven vertices draw two
    // triangles.
    SDL_RenderGeometry(renderer_, texture, out.data(), static_cast<int>(out.size() - out.size() % 3), nullptr,
                       0);
}

}  // namespace Platform::Render
