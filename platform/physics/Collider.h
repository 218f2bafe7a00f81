#pragma once
// Base of the colliders: a shape on its object that the physics queries see and that reports trigger
// contacts. A collider takes part while it is enabled on an active object; disabling it (or its object,
// or destroying either) takes it out at once, and any contact it had ends without an exit notification,
// so whoever listed it must prune by handle.
//
// Triggers: after each fixed step, every pair of colliders on different objects of which at least one
// has isTrigger, and whose shapes overlap, is a contact. A contact that starts calls OnTriggerEnter on
// the ITriggerHandler components of both objects (each with the other's collider); one that ends while
// both still take part calls OnTriggerExit. Exits of a step go before its enters. As on the host the
// handlers are called whether or not their component is enabled, so a component can enable itself in
// response. Two solid colliders never notify (there is no collision response here). The terrain takes
// part in queries only.
//
// Queries (Physics.h) see every collider of a layer in the mask; triggers unless the query ignores them.
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ray.h"
#include "platform/physics/Shapes.h"

namespace Platform {

class Collider;

struct ITriggerHandler {
    virtual ~ITriggerHandler() = default;
    virtual void OnTriggerEnter(Collider& other) = 0;
    virtual void OnTriggerExit(Collider& other) = 0;
};

// Pointer notifications for objects with a collider under the main camera's pointer (see Physics.h).
struct IMouseHandler {
    virtual ~IMouseHandler() = default;
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseDown() {}
};

class Collider : public Component {
public:
    bool isTrigger = false;

    // The world-space shape (nullopt for the terrain, which is no convex shape).
    virtual std::optional<Shape> WorldShape() const = 0;
    // An axis-aligned box around the collider in world space.
    virtual Bounds bounds() const;
    // The point of the collider nearest the world point (the point itself when inside).
    virtual glm::vec3 ClosestPoint(const glm::vec3& point) const;
    // A sphere of `radius` (0: a ray) moving along the unit direction, up to maxDistance.
    virtual std::optional<SweepHit> Cast(const glm::vec3& origin, const glm::vec3& direction, float radius,
                                         float maxDistance) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
