/*
 * Treats a height field as solid ground that can be bounded, asked for a nearest point and hit by
 * a ray or moving sphere. Data picks the field and GroundAt turns a world position into a ground
 * height, which the other tests build on. Cast clips the path to the field's box, marches along it
 * until the ground is reached, then narrows the crossing by bisection. Only the object's position
 * is applied, not its rotation or scale.
 */
#include "platform/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {
namespace {

// Steps along a cast over the height field: half a cell, but never more than this many.
constexpr int kMaxMarchSteps = 4096;
// Halving 24 times narrows a march step to about one part in 16.8 million.
constexpr int kBisections = 24;

}  // namespace

// The collider's own data wins over that of a Terrain component. The result may be null.
const TerrainData* TerrainCollider::Data() const {
    if (terrainData)
        return terrainData.get();
    const Terrain* t = GetComponent<Terrain>();
    return t && t->terrainData ? t->terrainData.get() : nullptr;
}

// Divides by the field's size, so callers first check that x and z are positive.
float TerrainCollider::GroundAt(const TerrainData& d, float x, float z) const {
    const glm::vec3 o = GetTransform().Position();
    return o.y + d.GetInterpolatedHeight((x - o.x) / d.size.x, (z - o.z) / d.size.z);
}

Bounds TerrainCollider::bounds() const {
    const glm::vec3 o = GetTransform().Position();
    const TerrainData* d = Data();
    if (!d)
        return {o, o};
    // Heights are 0..1 of size.y, so this holds the whole field without reading it.
    return {o + glm::min(d->size, glm::vec3(0.0f)), o + glm::max(d->size, glm::vec3(0.0f))};
}

// Moves the point straight up or down to the ground after clamping it to the field's edges. A
// point under the surface counts as inside and is returned as it is.
glm::vec3 TerrainCollider::ClosestPoint(const glm::vec3& point) const {
    const TerrainData* d = Data();
    if (!d || !(d->size.x > 0.0f) || !(d->size.z > 0.0f))
        return point;
    const Bounds b = bounds();
    const float x = std::clamp(point.x, b.min.x, b.max.x), z = std::clamp(point.z, b.min.z, b.max.z);
    const float ground = GroundAt(*d, x, z);
    return x == point.x && z == point.z && point.y <= ground ? point : glm::vec3(x, ground, z);
}

std::optional<SweepHit> TerrainCollider::Cast(const glm::vec3& origin, const glm::vec3& dir, float radius,
                                              float maxDistance) const {
    const TerrainData* d = Data();
    if (!d || !(d->size.x > 0.0f) || !(d->size.z > 0.0f))
        return std::nullopt;
    const Bounds b = bounds();
    // The part of the cast over the field's box (raised by the radius).
    float lo = 0.0f, hi = maxDistance;
    // Only the height grows by the radius: the sphere's centre must pass over the field itself.
    const Bounds e{b.min - glm::vec3(0, radius, 0), b.max + glm::vec3(0, radius, 0)};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dir[i]) < 1e-12f) {
            if (origin[i] < e.min[i] || origin[i] > e.max[i])
                return std::nullopt;
            continue;
        }
        float t0 = (e.min[i] - origin[i]) / dir[i], t1 = (e.max[i] - origin[i]) / dir[i];
        if (t0 > t1)
            std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    }
    // A direction of unit length crosses at least one pair of planes, so even an endless cast gets
    // a finite hi here.
    if (!(lo <= hi) || !std::isfinite(lo) || !std::isfinite(hi))
        return std::nullopt;
    // Measures from the sphere's lowest point to the ground under its centre. Outside the field it
    // is infinite, so rounding at an edge cannot count as a hit.
    const auto clearance = [&](float t) {
        const glm::vec3 p = origin + dir * t;
        if (p.x < b.min.x || p.x > b.max.x || p.z < b.min.z || p.z > b.max.z)
            return std::numeric_limits<float>::infinity();
        return p.y - radius - GroundAt(*d, p.x, p.z);
    };
    const auto hitAt = [&](float t, bool inside) {
        const glm::vec3 p = origin + dir * t;
        SweepHit hit;
        hit.distance = t;
        hit.startedInside = inside;
        hit.point = {p.x, GroundAt(*d, p.x, p.z), p.z};
        if (inside) {
            hit.normal = -dir;
            return hit;
        }
        // Half a cell to each side makes the slope span one cell. A rise of 0.5 per unit along x
        // gives dx = 0.5 and a normal of about (-0.447, 0.894, 0).
        const float ex = d->size.x / static_cast<float>(std::max(2, d->HeightmapResolutionX()) - 1) * 0.5f;
        const float ez = d->size.z / static_cast<float>(std::max(2, d->HeightmapResolutionZ()) - 1) * 0.5f;
        const float dx = (GroundAt(*d, p.x + ex, p.z) - GroundAt(*d, p.x - ex, p.z)) / (2.0f * ex);
        const float dz = (GroundAt(*d, p.x, p.z + ez) - GroundAt(*d, p.x, p.z - ez)) / (2.0f * ez);
        hit.normal = glm::normalize(glm::vec3(-dx, 1.0f, -dz));
        return hit;
    };
    // Tested at the origin rather than at lo, so a start below ground is reported at distance 0.
    if (clearance(0.0f) <= 0.0f)
        return hitAt(0.0f, true);
    const float cellX = d->size.x / static_cast<float>(std::max(2, d->HeightmapResolutionX()) - 1);
    const float cellZ = d->size.z / static_cast<float>(std::max(2, d->HeightmapResolutionZ()) - 1);
    // With cells of 1, a range of 1024 uses steps of 0.5; a range of 8192 needs steps of 2 to stay
    // within the limit.
    const float step = std::max(std::min(cellX, cellZ) * 0.5f, (hi - lo) / kMaxMarchSteps);
    float t = lo;
    if (clearance(t) <= 0.0f)
        return hitAt(t, false);
    while (t < hi) {
        const float next = std::min(t + step, hi);
        if (clearance(next) <= 0.0f) {
            // a stays above the ground and c at or below it, so returning c gives a point that has
            // reached the surface.
            float a = t, c = next;
            for (int i = 0; i < kBisections; ++i) {
                const float m = (a + c) * 0.5f;
                (clearance(m) <= 0.0f ? c : a) = m;
            }
            return hitAt(c, false);
        }
        t = next;
    }
    return std::nullopt;
}

}  // namespace Platform
