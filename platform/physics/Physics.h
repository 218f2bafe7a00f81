#pragma once
// Queries against the current engine's colliders (PhysicsWorld.h): rays and sphere casts, nearest first.
//
//   RaycastHit hit;
//   if (Physics::Raycast(camera->ScreenPointToRay(tap), hit) && hit.gameObject()->CompareTag("Player")) ...
//
//   std::array<RaycastHit, 32> hits;
//   int n = Physics::SphereCastNonAlloc(from, 0.2f, back, hits, distance, obstructionMask);
//
// Layers: a collider counts when the bit of its object's layer (0..31) is set in the mask. Triggers:
// Collide sees them, Ignore passes through them, UseGlobal follows queriesHitTriggers (on unless
// changed). A zero or non-finite direction finds nothing; a negative radius counts as 0.
//
// A ray does not see a collider it starts inside; a sphere cast reports one it starts touching at
// distance 0 with the normal against the direction. Hits hold raw pointers: use them in the frame of
// the query.
#include <limits>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Ray.h"
#include "platform/physics/Collider.h"

namespace Platform {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    GameObject* gameObject() const { return collider ? &collider->GetGameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->GetTransform() : nullptr; }
};

struct Physics {
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The nearest collider along the ray within maxDistance.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The nearest collider a sphere of `radius` meets moving from origin along direction.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Fills results with the nearest hits, nearest first, as many as fit; returns how many. Triggers
    // are ignored unless asked for, as a camera looking for what stands in its way wants.
    static int SphereCastNonAlloc(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                  std::span<RaycastHit> results, float maxDistance = Infinity,
                                  int layerMask = DefaultRaycastLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // The colliders that overlap the sphere, in the order they were enabled.
    static std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace Platform
