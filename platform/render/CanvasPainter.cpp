/*
 * Turns single UI entries into tinted rectangles, triangle fans and text on the surface.
 * BeginFrame has to run first in a frame, as it sets the field map and the caret phase that both
 * Look and Draw read. Shows tells whether an entry is worth handling, Look sums up its state as a
 * number, and Draw sets the clip and passes an image to DrawImage or a text to DrawLabel. Filled
 * images go on to DrawFilled, which cuts a smaller rectangle for straight fills and builds a fan
 * of triangles for radial ones.
 */
#include "platform/render/CanvasPainter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/LookHash.h"

namespace Platform::Render {
namespace {

using UI::Image;

// The part of a filled image that shows, as a triangle fan around a centre: the centre, the angle the
// fill starts at (degrees, counter-clockwise from +x, y up) and how far it sweeps (negative: clockwise).
struct Wedge {
    glm::vec2 centre;
    float start, sweep;
};

// The start lies half the full span back from the inward direction, against the fill, so the wedge
// stays inside the rectangle whichever way it turns. For Radial90 at origin 0, clockwise and half
// full, dir is -1: the start is 45 + 45 = 90 degrees, along the left edge, and the sweep is -45.
Wedge RadialWedge(const Image& image, const Rect& r) {
    const float amount = image.fillAmount();
    const float dir = image.fillClockwise ? -1.0f : 1.0f;
    // Wraps any int into 0..3, since it indexes the four-entry tables below. The second % is for
    // negative values, whose sign C++ keeps: -1 gives -1 + 4 = 3.
    const int origin = ((image.fillOrigin % 4) + 4) % 4;
    const glm::vec2 lo{r.x, r.y}, hi{r.x + r.width, r.y + r.height}, mid = (lo + hi) * 0.5f;
    switch (image.fillMethod) {
        case Image::FillMethod::Radial90: {
            // Origins: bottom left, top left, top right, bottom right; the quarter lies inside.
            static constexpr float kBisector[] = {45, -45, -135, 135};
            const glm::vec2 corners[] = {lo, {lo.x, hi.y}, hi, {hi.x, lo.y}};
            return {corners[origin], kBisector[origin] - dir * 45.0f, dir * 90.0f * amount};
        }
        case Image::FillMethod::Radial180: {
            // Origins: bottom, left, top, right edge; the half lies inside.
            static constexpr float kInward[] = {90, 0, -90, 180};
            const glm::vec2 centres[] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
            return {centres[origin], kInward[origin] - dir * 90.0f, dir * 180.0f * amount};
        }
        // Any other method is a full turn about the middle; DrawFilled has dealt with the straight
        // ones before it asks for a wedge.
        default: {
            // Origins: bottom, right, top, left.
            static constexpr float kStart[] = {-90, 0, 90, 180};
            return {mid, kStart[origin], dir * 360.0f * amount};
        }
    }
}

// Where a ray from inside (or on the edge of) the rectangle leaves it.
glm::vec2 Exit(glm::vec2 from, glm::vec2 dir, const Rect& r) {
    // t becomes the distance along dir to the nearest side ahead, so each axis can only lower it.
    // An axis with almost no movement is left out, which avoids dividing by nearly zero.
    float t = std::numeric_limits<float>::max();
    if (dir.x > 1e-6f)
        t = std::min(t, (r.x + r.width - from.x) / dir.x);
    else if (dir.x < -1e-6f)
        t = std::min(t, (r.x - from.x) / dir.x);
    if (dir.y > 1e-6f)
        t = std::min(t, (r.y + r.height - from.y) / dir.y);
    else if (dir.y < -1e-6f)
        t = std::min(t, (r.y - from.y) / dir.y);
    // Still at the maximum means that dir had no usable component; the ray then ends where it
    // started.
    if (t == std::numeric_limits<float>::max())
        t = 0;
    // From a point on an edge, a ray pointing outwards gives zero or, by rounding, slightly less;
    // the clamp keeps the result on the edge.
    return from + dir * std::max(t, 0.0f);
}

// Cuts the wedge into triangles that share the centre. Between two neighbouring angles the outer
// side is a straight line, so each bend of the outline needs an angle of its own, or the fan would
// slice the corner off. The width and height of r must be above zero, as uv divides by both;
// DrawImage turns empty rectangles away.
std::vector<Vertex> WedgeTriangles(const Wedge& w, const Rect& r, UI::Color color) {
    std::vector<float> angles{w.start, w.start + w.sweep};
    // The rectangle's corners as seen from the centre, where the outline bends.
    const glm::vec2 corners[] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const float lo = std::min(w.start, w.start + w.sweep), hi = std::max(w.start, w.start + w.sweep);
    for (const glm::vec2& c : corners) {
        const glm::vec2 d = c - w.centre;
        // A corner that is the centre itself, as in Radial90, has no direction to add.
        if (glm::length(d) < 1e-3f)
            continue;
        float a = glm::degrees(std::atan2(d.y, d.x));
        // atan2 answers within -180..180 while a wedge may run past that, so whole turns are
        // tried. A full counter-clockwise turn from 180 spans 180..540, and a corner seen at -135
        // enters it as 225.
        for (float k = -720; k <= 720; k += 360)
            if (a + k > lo && a + k < hi)
                angles.push_back(a + k);
    }
    // A few more, so a wedge over a corner-less span is still cut straight (rays to an edge are exact;
    // these only keep the fan's triangles small).
    for (int i = 1; i < 8; ++i)
        angles.push_back(lo + (hi - lo) * static_cast<float>(i) / 8.0f);
    // Once sorted, neighbours in the list are neighbours along the outline, also for a clockwise
    // fill and for the corners added out of order.
    std::sort(angles.begin(), angles.end());
    // v is turned over because texture rows run down while y runs up: the top edge of r gets v =
    // 0, the bottom edge v = 1.
    auto uv = [&](glm::vec2 p) { return glm::vec2{(p.x - r.x) / r.width, 1.0f - (p.y - r.y) / r.height}; };
    std::vector<Vertex> out;
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const float a0 = glm::radians(angles[i]), a1 = glm::radians(angles[i + 1]);
        const glm::vec2 p0 = Exit(w.centre, {std::cos(a0), std::sin(a0)}, r);
        const glm::vec2 p1 = Exit(w.centre, {std::cos(a1), std::sin(a1)}, r);
        out.push_back({w.centre, color, uv(w.centre)});
        out.push_back({p0, color, uv(p0)});
        out.push_back({p1, color, uv(p1)});
    }
    return out;
}

FontStyle StyleOf(const UI::TextRun& run) {
    FontStyle s = TTF_STYLE_NORMAL;
    if (run.bold)
        s |= TTF_STYLE_BOLD;
    if (run.italic)
        s |= TTF_STYLE_ITALIC;
    if (run.underline)
        s |= TTF_STYLE_UNDERLINE;
    if (run.strikethrough)
        s |= TTF_STYLE_STRIKETHROUGH;
    return s;
}

// Font pixels for a size in canvas units: 14 units at scale 1.5 give 21. The result stays within
// 1..512, the range Fonts::Get clamps to as well; a NaN or infinite product gives 1, because
// lround has no defined result for it.
int PixelSize(float units, float scale) {
    const float px = units * scale;
    return std::isfinite(px) ? static_cast<int>(std::clamp(std::lround(px), 1L, 512L)) : 1;
}

// The masked text as dots: the field shows one mask character per byte it holds.
std::string Dots(std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += "\u2022";
    return out;
}

// A null field counts as not masked, so the result of FieldOf can be passed straight in.
bool Masked(const UI::InputField* field) {
    return field && (field->contentType == UI::InputField::ContentType::Password ||
                     field->contentType == UI::InputField::ContentType::Pin);
}

}  // namespace

// The map is rebuilt from nothing because its keys and values are bare addresses, which may not
// outlive the objects of the last frame. If two fields name the same text, the later one in the
// list wins.
void CanvasPainter::BeginFrame() {
    fieldTexts_.clear();
    for (const UI::InputField* f : UI::UiRegistry::Current().InputFields())
        if (const UI::Text* t = f->textComponent.Get())
            fieldTexts_[t] = f;
    // The caret blinks twice a second on the real clock, so it shows also while the game is paused.
    caretOn_ = std::fmod(Time::realtimeSinceStartup(), 1.0) < 0.5;
}

const UI::InputField* CanvasPainter::FieldOf(const UI::Text& text) const {
    const auto field = fieldTexts_.find(&text);
    return field != fieldTexts_.end() ? field->second : nullptr;
}

// The negated comparisons also refuse NaN, for the alpha and for the clip's sides. A null graphic
// fails both casts and is refused too; Look reads e.graphic without such a test, so it needs an
// entry that has one.
bool CanvasPainter::Shows(const UI::UiEntry& e) const {
    if (!(e.alpha > 0.0f) || (e.mask && !e.mask->showMaskGraphic))
        return false;
    if (e.clip && (!(e.clip->width > 0) || !(e.clip->height > 0)))
        return false;
    return dynamic_cast<const UI::Image*>(e.graphic) || dynamic_cast<const UI::Text*>(e.graphic);
}

// A property that DrawImage, DrawFilled or DrawLabel newly reads has to be added here too, or a
// change of it alone leaves the number as it was and the old picture can stay on screen.
std::uint64_t CanvasPainter::Look(const UI::UiEntry& e) {
    LookHash h;
    h.Add(e.rect);
    h.Add(e.clip);
    h.Add(e.alpha);
    h.Add(e.graphic->color);
    if (const auto* image = dynamic_cast<const UI::Image*>(e.graphic)) {
        // The 1 here and the 2 below keep an image and a text apart before their own fields are
        // mixed in.
        h.Add(std::uint64_t{1});
        h.Add(sprites_.Identity(image->sprite));
        h.Add(image->type);
        h.Add(image->fillMethod);
        h.Add(image->fillOrigin);
        h.Add(image->fillClockwise);
        h.Add(image->preserveAspect);
        h.Add(image->fillAmount());
    } else if (const auto* text = dynamic_cast<const UI::Text*>(e.graphic)) {
        h.Add(std::uint64_t{2});
        h.Add(std::string_view(text->text()));
        h.Add(text->richText);
        h.Add(text->fontSize);
        h.Add(text->alignment);
        h.Add(text->horizontalOverflow);
        h.Add(text->verticalOverflow);
        // Read with the same fallback as in DrawLabel: the scale changes the font's pixel size
        // even where the text and its fontSize stay the same.
        h.Add(text->rectTransform() ? text->rectTransform()->UnitsToPixels().y : 1.0f);
        const UI::InputField* field = FieldOf(*text);
        h.Add(field != nullptr);
        h.Add(Masked(field));
        // Joined with the focus, so the blink changes the number of a focused field's text and
        // leaves the other texts alone.
        h.Add(field && field->isFocused() && caretOn_);
    }
    return h.Value();
}

void CanvasPainter::Draw(const UI::UiEntry& e) {
    // Set also when the entry has no clip; otherwise the clip of the graphic drawn before would
    // still cut this one.
    Clip(e.clip);
    if (const auto* image = dynamic_cast<const UI::Image*>(e.graphic))
        DrawImage(*image, e.rect, e.alpha);
    else if (const auto* text = dynamic_cast<const UI::Text*>(e.graphic))
        DrawLabel(*text, e.rect, e.alpha);
}

// Entries in a row that share one clip set it on the surface once.
void CanvasPainter::Clip(const std::optional<Rect>& clip) {
    if (surface_.Clip() != clip)
        surface_.SetClip(clip);
}

void CanvasPainter::DrawImage(const UI::Image& image, const Rect& r, float alpha) {
    UI::Color color = image.color;
    color.a *= alpha;
    if (!(color.a > 0.0f) || !(r.width > 0) || !(r.height > 0))
        return;
    SDL_Texture* texture = sprites_.Get(image.sprite);
    Rect dst = r;
    // The texture is tested first, so the sprite's Size is read only for a sprite that gave one.
    if (texture && image.preserveAspect) {
        const glm::vec2 size(image.sprite->Size);
        // The smaller ratio lets the whole sprite fit, and it is then centred: 200 x 100 in a 100
        // x 100 rectangle takes scale 0.5, becomes 100 x 50 and moves up by 25.
        const float scale = std::min(r.width / size.x, r.height / size.y);
        dst = {r.x + (r.width - size.x * scale) / 2, r.y + (r.height - size.y * scale) / 2, size.x * scale,
               size.y * scale};
    }
    // Comes after the fitting, so the share shown is a share of the fitted picture, not of the
    // widget's whole rectangle.
    if (image.type == Image::Type::Filled) {
        DrawFilled(image, dst, color, texture);
        return;
    }
    if (texture)
        surface_.DrawTexture(texture, std::nullopt, dst, color);
    else
        surface_.FillRect(dst, color);
}

void CanvasPainter::DrawFilled(const UI::Image& image, const Rect& r, UI::Color color, SDL_Texture* texture) {
    const float amount = image.fillAmount();
    if (!(amount > 0.0f))
        return;
    const bool horizontal = image.fillMethod == Image::FillMethod::Horizontal;
    if (horizontal || image.fillMethod == Image::FillMethod::Vertical) {
        // Origin 0 fills from the left (or bottom), 1 from the right (or top).
        const bool fromFar = image.fillOrigin == 1;
        // part and src have to shrink at the same end and by the same share, or the picture would
        // be squeezed or slide instead of being uncovered.
        Rect part = r;
        SDL_Rect src{0, 0, 0, 0};
        if (texture)
            SDL_QueryTexture(texture, nullptr, nullptr, &src.w, &src.h);
        if (horizontal) {
            part.width = r.width * amount;
            if (fromFar)
                part.x = r.x + r.width - part.width;
            // With a texture 64 wide, a quarter filled from the right gives w = 16 and src.x = 48,
            // the columns that belong under the last quarter of r.
            const int w = static_cast<int>(std::lround(static_cast<float>(src.w) * amount));
            src.x = fromFar ? src.w - w : 0;
            src.w = w;
        } else {
            part.height = r.height * amount;
            if (fromFar)
                part.y = r.y + r.height - part.height;
            const int h = static_cast<int>(std::lround(static_cast<float>(src.h) * amount));
            // Texture rows run top down, the screen's y up.
            src.y = fromFar ? 0 : src.h - h;
            src.h = h;
        }
        if (texture)
            surface_.DrawTexture(texture, src, part, color);
        else
            surface_.FillRect(part, color);
        return;
    }
    const std::vector<Vertex> triangles = WedgeTriangles(RadialWedge(image, r), r, color);
    if (texture) {
        // The vertices carry the tint already, and a texture keeps its colour modulation from
        // earlier draws; white stops a second tint from being multiplied in.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        surface_.DrawTriangles(triangles, texture);
    } else {
        surface_.DrawTriangles(triangles);
    }
}

void CanvasPainter::DrawLabel(const UI::Text& text, const Rect& r, float alpha) {
    const float scale = text.rectTransform() ? text.rectTransform()->UnitsToPixels().y : 1.0f;
    const UI::InputField* input = FieldOf(text);
    const bool masked = Masked(input);
    TextBlock block;
    block.rect = r;
    block.alignment = text.alignment;
    block.wrap = text.horizontalOverflow == UI::HorizontalWrapMode::Wrap && !input;
    block.truncate = text.verticalOverflow == UI::VerticalWrapMode::Truncate;
    block.emptyLinePixelSize = PixelSize(text.fontSize, scale);
    for (const UI::TextRun& run : text.Runs()) {
        UI::Color color = text.RunColor(run);
        color.a *= alpha;
        // The characters are swapped before the text painter sees them, while the run keeps its
        // colour, size and style. A run without a size of its own takes the label's.
        block.runs.push_back({masked ? Dots(run.text.size()) : run.text, color,
                              PixelSize(run.size.value_or(text.fontSize), scale), StyleOf(run)});
    }
    const TextEnd end = text_.Draw(block);
    // The caret stands where the text ended, so the text has to be drawn first.
    if (input && input->isFocused() && caretOn_) {
        UI::Color color = text.color;
        color.a *= alpha;
        // Two canvas units wide but at least one pixel: scale 1.5 gives 3, while scale 0.2 rounds
        // to 0 and becomes 1.
        const float width = std::max(1.0f, std::round(2.0f * scale));
        surface_.FillRect({std::round(end.baselineLeft.x), end.baselineLeft.y, width, end.lineHeight}, color);
    }
}

}  // namespace Platform::Render
