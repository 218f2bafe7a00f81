/*
 * Answers ray, sphere-cast and overlap queries by walking the current PhysicsWorld's collider list
 * linearly. The casts share one sweep, which filters by trigger setting and layer, rejects by
 * bounding box, then asks the collider itself and sorts the hits by distance. A ray is a sweep of
 * radius 0 that ignores colliders it starts inside, while sphere casts report them. Overlap
 * queries use the same filters but measure the closest point instead.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsWorld.h"

namespace Platform {
namespace {

bool InMask(const Collider& c, int layerMask) {
    const int layer = c.GetGameObject().Layer();
    // The range test must come before the shift, which is undefined for a negative count or one of
    // 32 and up. Mask 5 accepts layers 0 and 2.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(layerMask) >> layer) & 1u) != 0;
}

bool SeesTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers());
}

bool Usable(const glm::vec3& origin, const glm::vec3& direction, float maxDistance) {
    // An infinite maxDistance passes, since only NaN and negative values are refused. The
    // direction need not be unit length, but it must not normalise to zero.
    return std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z) &&
           std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z) &&
           !std::isnan(maxDistance) && maxDistance >= 0.0f &&
           Vector3::Normalize(direction) != glm::vec3(0.0f);
}

// Every hit of the sweep, nearest first (ties in the order the colliders were enabled).
std::vector<RaycastHit> Sweep(const glm::vec3& origin, const glm::vec3& direction, float radius,
                              float maxDistance, int layerMask, QueryTriggerInteraction triggers,
                              bool countStartInside) {
    std::vector<RaycastHit> hits;
    if (!Usable(origin, direction, maxDistance) || std::isnan(radius))
        return hits;
    const glm::vec3 dir = Vector3::Normalize(direction);
    // A negative radius acts as 0, a plain ray.
    radius = std::max(radius, 0.0f);
    const bool seeTriggers = SeesTriggers(triggers);
    for (Collider* c : PhysicsWorld::Current().Colliders()) {
        if ((c->isTrigger && !seeTriggers) || !InMask(*c, layerMask))
            continue;
        // Spares the exact test for distant colliders. It relies on bounds() enclosing the whole
        // collider: a box that is too small would silently lose hits.
        if (!SegmentMayTouch(c->bounds(), origin, dir, maxDistance, radius))
            continue;
        const auto hit = c->Cast(origin, dir, radius, maxDistance);
        if (!hit || (hit->startedInside && !countStartInside) || hit->distance > maxDistance)
            continue;
        // A sweep that starts inside is recorded at distance 0, so it sorts ahead of hits further
        // along.
        hits.push_back({c, hit->point, hit->normal, hit->startedInside ? 0.0f : hit->distance});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace

bool Physics::queriesHitTriggers() {
    return PhysicsWorld::Current().queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
    PhysicsWorld::Current().queriesHitTriggers = hit;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    const auto hits = Sweep(origin, direction, 0.0f, maxDistance, layerMask, triggers, false);
    if (hits.empty())
        return false;
    // Written only on success; after a miss the caller's hit keeps its old contents.
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    return Sweep(ray.origin, ray.direction, 0.0f, maxDistance, layerMask, triggers, false);
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    const auto hits = Sweep(origin, direction, radius, maxDistance, layerMask, triggers, true);
    if (hits.empty())
        return false;
    hit = hits.front();
    return true;
}

int Physics::SphereCastNonAlloc(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                std::span<RaycastHit> results, float maxDistance, int layerMask,
                                QueryTriggerInteraction triggers) {
    const auto hits = Sweep(origin, direction, radius, maxDistance, layerMask, triggers, true);
    const std::size_t n = std::min(hits.size(), results.size());
    // Hits are already sorted, so a short buffer receives the nearest ones: 5 hits and 3 slots
    // return 3. Slots past the returned count are left untouched.
    std::copy_n(hits.begin(), n, results.begin());
    return static_cast<int>(n);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    // An infinite radius is allowed and passes the distance test for any finite closest point.
    if (!std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z) ||
        std::isnan(radius))
        return out;
    radius = std::max(radius, 0.0f);
    const bool seeTriggers = SeesTriggers(triggers);
    for (Collider* c : PhysicsWorld::Current().Colliders()) {
        if ((c->isTrigger && !seeTriggers) || !InMask(*c, layerMask))
            continue;
        // A centre inside a collider is its own closest point, giving distance 0, so it counts
        // even with radius 0. Exact touching counts too. Results keep the world's list order, not
        // nearest first.
        if (glm::length(c->ClosestPoint(center) - center) <= radius)
            out.push_back(c);
    }
    return out;
}

}  // namespace Platform
