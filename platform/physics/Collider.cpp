/*
 * Answers geometric questions about a collider from WorldShape(), asked afresh on each call so no
 * shape is cached here, and enters or removes the collider in the current PhysicsWorld as it is
 * enabled or disabled.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"

namespace Platform {

Bounds Collider::bounds() const {
    const auto shape = WorldShape();
    if (!shape) {
        // A collider without a shape shrinks to its object's position, so one with real extent
        // must override this.
        const glm::vec3 p = GetTransform().Position();
        return {p, p};
    }
    return BoundsOf(*shape);
}

glm::vec3 Collider::ClosestPoint(const glm::vec3& point) const {
    const auto shape = WorldShape();
    return shape ? Platform::ClosestPoint(*shape, point) : point;
}

std::optional<SweepHit> Collider::Cast(const glm::vec3& origin, const glm::vec3& direction, float radius,
                                       float maxDistance) const {
    const auto shape = WorldShape();
    if (!shape)
        return std::nullopt;
    return Sweep(*shape, origin, direction, radius, maxDistance);
}

void Collider::OnEnable() {
    PhysicsWorld::Current().Add(*this);
}

void Collider::OnDisable() {
    PhysicsWorld::Current().Remove(*this);
}

}  // namespace Platform
