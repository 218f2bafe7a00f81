#include "platform/render/WorldPainter.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/engine/GameObject.h"
#include "platform/render/Billboard.h"

namespace Platform::Render {
namespace {

struct Projector {
    glm::mat4 projection;
    Rect viewport;

    // A view-space point to screen pixels; nothing when it is behind the camera or outside the depth
    // range.
    std::optional<glm::vec2> operator()(const glm::vec3& view) const {
        const glm::vec4 clip = projection * glm::vec4(view, 1.0f);
        if (!(clip.w > 1e-6f) || clip.z < -clip.w || clip.z > clip.w)
            return std::nullopt;
        const glm::vec2 ndc{clip.x / clip.w, clip.y / clip.w};
        return glm::vec2{viewport.x + (ndc.x + 1) * 0.5f * viewport.width,
                         viewport.y + (ndc.y + 1) * 0.5f * viewport.height};
    }
};

struct Item {
    const Billboard* billboard;
    glm::vec3 view;  // the object's position in view space
};

}  // namespace

void WorldPainter::Draw(const Camera& camera) {
    const Rect viewport = camera.PixelRect();
    if (!(viewport.width > 0) || !(viewport.height > 0))
        return;
    const glm::mat4 view = camera.WorldToCameraMatrix();
    const Projector project{camera.ProjectionMatrix(), viewport};
    std::vector<Item> items;
    for (const Billboard* b : FindObjectsOfType<Billboard>()) {
        if (!b->IsActiveAndEnabled())
            continue;
        items.push_back({b, glm::vec3(view * glm::vec4(b->GetTransform().Position(), 1.0f))});
    }
    // View space looks down -z: the most negative z is the farthest. Equal depths keep creation order.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.view.z < b.view.z; });
    surface_.SetClip(viewport);
    for (const Item& item : items) {
        const Billboard& b = *item.billboard;
        // Corners in view space: the camera's right and up, so the billboard faces it.
        const glm::vec2 lo = -b.pivot * b.size, hi = (glm::vec2(1.0f) - b.pivot) * b.size;
        auto at = [&](glm::vec2 offset) { return project(item.view + glm::vec3(offset, 0.0f)); };
        SDL_Texture* texture = sprites_.Get(b.sprite);
        std::vector<Vertex> triangles;
        if (b.shape == Billboard::Shape::Ellipse && !texture) {
            const glm::vec2 centre = (lo + hi) * 0.5f, radius = (hi - lo) * 0.5f;
            const auto c = at(centre);
            constexpr int kSegments = 32;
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
        surface_.DrawTriangles(triangles, texture);
        if (b.namePlate.empty())
            continue;
        // The plate's text is namePlateHeight world units high where it stands, above the billboard.
        const glm::vec2 foot{(lo.x + hi.x) * 0.5f, hi.y + b.namePlateHeight * 0.25f};
        const auto base = at(foot), top = at(foot + glm::vec2(0.0f, b.namePlateHeight));
        if (!base || !top)
            continue;
        const float height = glm::length(*top - *base);
        if (!(height >= 1.0f))
            continue;
        TextBlock plate;
        plate.rect = {base->x - 2000.0f, base->y, 4000.0f, height * 2.0f};
        plate.alignment = UI::TextAlignment::Bottom;
        plate.wrap = false;
        plate.truncate = false;
        plate.runs.push_back(
            {b.namePlate, b.namePlateColor, static_cast<int>(std::lround(std::min(height, 512.0f))), 0});
        text_.Draw(plate);
    }
    surface_.SetClip(std::nullopt);
}

}  // namespace Platform::Render
