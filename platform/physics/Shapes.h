#pragma once
// World-space convex shapes and the few exact tests the colliders need: closest points, overlaps, and a
// sphere swept along a line. Plain maths with no object model, so it can be read (and tested) alone.
//
// A sphere is a capsule whose segment has no length, so spheres and capsules share one kind; a box is
// oriented (centre, three unit axes, half extents).
#include <array>
#include <optional>

#include <glm/glm.hpp>

namespace Platform {

struct Bounds {
    glm::vec3 min{0.0f}, max{0.0f};
    bool Intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    Bounds Expanded(float by) const { return {min - glm::vec3(by), max + glm::vec3(by)}; }
};

struct Shape {
    enum class Kind { Capsule, Box };
    Kind kind = Kind::Capsule;
    // Capsule (a sphere when a == b).
    glm::vec3 a{0.0f}, b{0.0f};
    float radius = 0.0f;
    // Box.
    glm::vec3 center{0.0f};
    std::array<glm::vec3, 3> axes{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)};
    glm::vec3 half{0.0f};

    static Shape Sphere(const glm::vec3& c, float r) { return Capsule(c, c, r); }
    static Shape Capsule(const glm::vec3& a, const glm::vec3& b, float r);
    static Shape Box(const glm::vec3& c, const std::array<glm::vec3, 3>& axes, const glm::vec3& half);
};

Bounds BoundsOf(const Shape& s);
// The point of the shape nearest p (p itself when inside).
glm::vec3 ClosestPoint(const Shape& s, const glm::vec3& p);
bool Overlap(const Shape& x, const Shape& y);

// The first contact of a sphere of `radius` moving from origin along the unit direction, within
// maxDistance. distance 0 when it starts touching; normal points from the shape towards the sphere.
struct SweepHit {
    float distance = 0.0f;
    glm::vec3 point{0.0f}, normal{0.0f};
    bool startedInside = false;
};
std::optional<SweepHit> Sweep(const Shape& s, const glm::vec3& origin, const glm::vec3& direction,
                              float radius, float maxDistance);

// Whether the segment origin + t * dir (t in [0, maxDistance], dir unit) may reach within `by` of b.
bool SegmentMayTouch(const Bounds& b, const glm::vec3& origin, const glm::vec3& dir, float maxDistance,
                     float by);

}  // namespace Platform
