/*
 * Turns the enabled grounds, shapes and visible sprite renderers into screen triangles for one
 * camera. Prepare collects them into a View, sorts them and hashes their looks; Draw then projects
 * that View without going back to the camera. Grounds are cut as polygons in clip space, while
 * shapes and sprites add flat offsets to a view-space position, which makes them face the camera.
 * The View points at the objects themselves, so they must still exist when Draw runs, and anything
 * new that Draw comes to read belongs in the hash as well.
 */
#include "platform/render/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/engine/CameraFacingShape.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ground.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/render/LookHash.h"

namespace Platform::Render {
namespace {

// Maps -1..1 across the viewport: with x 100 and width 800, a normalised x of 0.5 lands at 700.
// Points beyond the sides are still returned; the clip rectangle set in Draw cuts what they span.
struct Projector {
    glm::mat4 projection;
    Rect viewport;

    // A view-space point to screen pixels; nothing when it is behind the camera or outside the depth
    // range.
    std::optional<glm::vec2> operator()(const glm::vec3& view) const {
        const glm::vec4 clip = projection * glm::vec4(view, 1.0f);
        // The w test comes first and guards the division below; being negated, it also rejects a
        // NaN w.
        if (!(clip.w > 1e-6f) || clip.z < -clip.w || clip.z > clip.w)
            return std::nullopt;
        const glm::vec2 ndc{clip.x / clip.w, clip.y / clip.w};
        return glm::vec2{viewport.x + (ndc.x + 1) * 0.5f * viewport.width,
                         viewport.y + (ndc.y + 1) * 0.5f * viewport.height};
    }
};

// How many pixels of a sprite renderer's picture make one world unit (at scale 1).
constexpr float kPixelsPerUnit = 100.0f;

// A convex polygon in clip space cut to the view volume (-w..w on each axis, w above zero), one plane
// at a time. A polygon reaching behind the camera would otherwise divide by a w at or below zero and
// flip across the screen; cutting to the sides as well keeps every point inside the viewport.
std::vector<glm::vec4> ClipToView(std::vector<glm::vec4> polygon) {
    constexpr float kMinW = 1e-5f;
    // A point is inside a plane when their dot product is zero or more: {1, 0, 0, 1} tests x + w,
    // which is x >= -w. The last plane tests w alone.
    const glm::vec4 planes[] = {{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1},
                                {0, 0, 1, 1}, {0, 0, -1, 1}, {0, 0, 0, 1}};
    std::vector<glm::vec4> out;
    for (const glm::vec4& plane : planes) {
        // The side planes already imply a w of zero or more. The offset lifts that to kMinW, so
        // callers can divide by w.
        const float offset = plane == glm::vec4(0, 0, 0, 1) ? kMinW : 0.0f;
        out.clear();
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const glm::vec4& a = polygon[i];
            const glm::vec4& b = polygon[(i + 1) % polygon.size()];
            const float da = glm::dot(plane, a) - offset, db = glm::dot(plane, b) - offset;
            if (da >= 0)
                out.push_back(a);
            // An edge that changes side adds its crossing point: distances 3 and -1 put it three
            // quarters of the way from a to b. The signs differ here, so the divisor is not zero.
            if ((da >= 0) != (db >= 0))
                out.push_back(a + (b - a) * (da / (da - db)));
        }
        polygon.swap(out);
        if (polygon.size() < 3)
            return {};
    }
    return polygon;
}

void DrawGrounds(Surface& surface, const WorldPainter::View& v) {
    std::vector<Vertex> triangles;
    for (const WorldPainter::View::Flat& flat : v.grounds) {
        const Ground& g = *flat.ground;
        // The ground is a flat rectangle from its local origin, size.x along x and size.y along z;
        // its transform supplies place, turn and scale.
        const glm::mat4 toClip = v.projection * v.view * g.GetTransform().LocalToWorldMatrix();
        const std::vector<glm::vec4> polygon =
            ClipToView({toClip * glm::vec4(0, 0, 0, 1), toClip * glm::vec4(g.size.x, 0, 0, 1),
                        toClip * glm::vec4(g.size.x, 0, g.size.y, 1), toClip * glm::vec4(0, 0, g.size.y, 1)});
        auto screen = [&](const glm::vec4& clip) {
            return glm::vec2{v.viewport.x + (clip.x / clip.w + 1) * 0.5f * v.viewport.width,
                             v.viewport.y + (clip.y / clip.w + 1) * 0.5f * v.viewport.height};
        };
        triangles.clear();
        // A fan around corner 0: a polygon of five corners gives three triangles. Adding to i,
        // rather than subtracting from size(), keeps an empty polygon from wrapping the unsigned
        // size.
        for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
            triangles.push_back({screen(polygon[0]), g.color});
            triangles.push_back({screen(polygon[i]), g.color});
            triangles.push_back({screen(polygon[i + 1]), g.color});
        }
        surface.DrawTriangles(triangles);
    }
}

}  // namespace

// The callback at turns an offset from the object's position, in view-space units, into a screen
// pixel or nothing. A 200 by 300 pixel sprite at scale 1 spans x -1..1 and y 0..3, with its feet
// on the position. r.sprite must be set, as it is read without a test.
template <class At>
void WorldPainter::DrawSpriteRenderer(const SpriteRenderer& r, const At& at) {
    const glm::vec3 scale = r.GetTransform().LossyScale();
    const glm::vec2 size = glm::vec2(r.sprite->Size) / kPixelsPerUnit * glm::vec2(scale.x, scale.y);
    const glm::vec2 lo{-size.x * 0.5f, 0.0f}, hi{size.x * 0.5f, size.y};
    const auto p00 = at(lo), p10 = at({hi.x, lo.y}), p11 = at(hi), p01 = at({lo.x, hi.y});
    // One corner that cannot be projected drops the whole sprite; it is not cut as the grounds
    // are.
    if (!p00 || !p10 || !p11 || !p01)
        return;
    // Flipping swaps texture coordinates and leaves the corners where they are, so the sprite
    // keeps its place.
    const float u0 = r.flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    const float v0 = r.flipY ? 0.0f : 1.0f, v1 = 1.0f - v0;  // v0 at the feet
    const std::vector<Vertex> triangles = {{*p00, r.color, {u0, v0}}, {*p10, r.color, {u1, v0}},
                                           {*p11, r.color, {u1, v1}}, {*p00, r.color, {u0, v0}},
                                           {*p11, r.color, {u1, v1}}, {*p01, r.color, {u0, v1}}};
    surface_.DrawTriangles(triangles, sprites_.Get(r.sprite));
}

bool WorldPainter::Prepare(const Camera& camera, View& out) {
    out.viewport = camera.PixelRect();
    // On false the rest of out keeps its earlier contents, so such a view must not be drawn.
    if (!(out.viewport.width > 0) || !(out.viewport.height > 0))
        return false;
    out.view = camera.WorldToCameraMatrix();
    out.projection = camera.ProjectionMatrix();
    out.grounds.clear();
    out.items.clear();
    for (const Ground* g : Ground::Enabled()) {
        // Grounds are ordered by their centres alone. With no depth test behind the drawing, one
        // ground covers another as a whole wherever they overlap.
        const glm::vec4 centre = out.view * g->GetTransform().LocalToWorldMatrix() *
                                 glm::vec4(g->size.x * 0.5f, 0, g->size.y * 0.5f, 1);
        out.grounds.push_back({g, centre.z});
    }
    std::stable_sort(out.grounds.begin(), out.grounds.end(),
                     [](const View::Flat& a, const View::Flat& b) { return a.depth < b.depth; });
    for (const CameraFacingShape* b : CameraFacingShape::Enabled())
        out.items.push_back(
            {b, nullptr, glm::vec3(out.view * glm::vec4(b->GetTransform().Position(), 1.0f))});
    // Sprite renderers have no list of their own: one walk of the objects finds the visible ones.
    for (GameObject* go : GameObject::All()) {
        if (!go->ActiveInHierarchy() || go->IsDestroyRequested())
            continue;
        for (const SpriteRenderer* r : go->GetComponents<SpriteRenderer>())
            if (r->isVisible())
                out.items.push_back(
                    {nullptr, r, glm::vec3(out.view * glm::vec4(r->GetTransform().Position(), 1.0f))});
    }
    // View space looks down -z: the most negative z is the farthest. Equal depths keep creation order.
    std::stable_sort(out.items.begin(), out.items.end(),
                     [](const View::Item& a, const View::Item& b) { return a.view.z < b.view.z; });

    // Everything Draw reads, in the order it draws.
    LookHash h;
    h.Add(out.viewport);
    h.Add(out.view);
    h.Add(out.projection);
    // The depth needs no entry of its own: it follows from the view, the transform and the size.
    for (const View::Flat& flat : out.grounds) {
        h.Add(flat.ground->GetTransform().LocalToWorldMatrix());
        h.Add(flat.ground->size);
        h.Add(flat.ground->color);
    }
    for (const View::Item& item : out.items) {
        // The view-space position covers movement of the object and of the camera. The object's
        // rotation is left out because the drawing does not use it.
        h.Add(item.view);
        if (const SpriteRenderer* r = item.renderer) {
            // This tag, and the 2 below for shapes, keeps the two kinds of item apart in the hash.
            h.Add(std::uint64_t{1});
            h.Add(r->GetTransform().LossyScale());
            h.Add(sprites_.Identity(r->sprite));
            h.Add(r->flipX);
            h.Add(r->flipY);
            h.Add(r->color);
            continue;
        }
        const CameraFacingShape& b = *item.shape;
        h.Add(std::uint64_t{2});
        h.Add(b.shape);
        h.Add(b.color);
        h.Add(sprites_.Identity(b.sprite));
        h.Add(b.size);
        h.Add(b.pivot);
        h.Add(std::string_view(b.namePlate));
        h.Add(b.namePlateColor);
        h.Add(b.namePlateHeight);
    }
    out.look = h.Value();
    return true;
}

// The corners are offsets around the pivot: a size of 2 by 4 with pivot (0.5, 0) runs from (-1, 0)
// to (1, 4). An ellipse is built from triangles only when it has no texture; with one it is a
// rectangle like the others.
template <class At>
void WorldPainter::DrawShape(const CameraFacingShape& b, const At& at) {
    // Corners in view space: the camera's right and up, so the shape faces it.
    const glm::vec2 lo = -b.pivot * b.size, hi = (glm::vec2(1.0f) - b.pivot) * b.size;
    SDL_Texture* texture = sprites_.Get(b.sprite);
    std::vector<Vertex> triangles;
    if (b.shape == CameraFacingShape::Shape::Ellipse && !texture) {
        const glm::vec2 centre = (lo + hi) * 0.5f, radius = (hi - lo) * 0.5f;
        const auto c = at(centre);
        constexpr int kSegments = 32;
        // If the centre cannot be projected the loop does not run. Otherwise a slice with a
        // missing rim point is skipped and the others are still drawn, while the rectangle below
        // needs all four corners.
        for (int i = 0; c && i < kSegments; ++i) {
            const float a0 = glm::two_pi<float>() * static_cast<float>(i) / kSegments;
            const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / kSegments;
            const auto p0 = at(centre + radius * glm::vec2(std::cos(a0), std::sin(a0)));
            const auto p1 = at(centre + radius * glm::vec2(std::cos(a1), std::sin(a1)));
            if (!p0 || !p1)
                continue;
            triangles.push_back({*c, b.color});
            triangles.push_back({*p0, b.color});
            triangles.push_back({*p1, b.color});
        }
    } else {
        const auto p00 = at(lo), p10 = at({hi.x, lo.y}), p11 = at(hi), p01 = at({lo.x, hi.y});
        if (p00 && p10 && p11 && p01) {
            triangles = {{*p00, b.color, {0, 1}}, {*p10, b.color, {1, 1}}, {*p11, b.color, {1, 0}},
                         {*p00, b.color, {0, 1}}, {*p11, b.color, {1, 0}}, {*p01, b.color, {0, 0}}};
        }
    }
    // With no triangles this call returns at once, and the name plate is still tried.
    surface_.DrawTriangles(triangles, texture);
    if (b.namePlate.empty())
        return;
    // The plate's text is namePlateHeight world units high where it stands, above the shape.
    const glm::vec2 foot{(lo.x + hi.x) * 0.5f, hi.y + b.namePlateHeight * 0.25f};
    // Projecting both the foot and the top of the plate gives its height in pixels at this
    // distance, whatever the projection is.
    const auto base = at(foot), top = at(foot + glm::vec2(0.0f, b.namePlateHeight));
    if (!base || !top)
        return;
    const float height = glm::length(*top - *base);
    // Text under one pixel high is skipped, and so is a NaN height.
    if (!(height >= 1.0f))
        return;
    TextBlock plate;
    // The box reaches 2000 pixels to either side of the foot and stands on it. With wrapping and
    // truncation off, its size serves only to align the text.
    plate.rect = {base->x - 2000.0f, base->y, 4000.0f, height * 2.0f};
    plate.alignment = UI::TextAlignment::Bottom;
    plate.wrap = false;
    plate.truncate = false;
    // The font size is a whole number and part of the word cache's key, so rounding lets nearby
    // heights share textures: 14.6 uses size 15. The cap keeps a plate close to the camera from
    // asking for huge ones, as 900 becomes 512.
    plate.runs.push_back(
        {b.namePlate, b.namePlateColor, static_cast<int>(std::lround(std::min(height, 512.0f))), 0});
    text_.Draw(plate);
}

void WorldPainter::Draw(const View& v) {
    const Projector project{v.projection, v.viewport};
    surface_.SetClip(v.viewport);
    // The ground first: what stands on it is drawn over it.
    DrawGrounds(surface_, v);
    for (const View::Item& item : v.items) {
        // The offset changes only x and y in view space, so all corners of an item share the depth
        // of its position.
        auto at = [&](glm::vec2 offset) { return project(item.view + glm::vec3(offset, 0.0f)); };
        if (item.renderer)
            DrawSpriteRenderer(*item.renderer, at);
        else
            DrawShape(*item.shape, at);
    }
    // Leaves the surface without a clip instead of restoring an earlier one; later drawing sets
    // its own.
    surface_.SetClip(std::nullopt);
}

}  // namespace Platform::Render
