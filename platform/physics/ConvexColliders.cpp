// The world shapes of the sphere, box and capsule colliders: the local shape carried through the
// object's pose and scale.
#include <algorithm>
#include <cmath>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

namespace Platform {

std::optional<Shape> SphereCollider::WorldShape() const {
    const Transform& t = GetTransform();
    const glm::vec3 s = glm::abs(t.LossyScale());
    // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 at scale (1,
    // -3, 2) becomes 1.5.
    return Shape::Sphere(t.TransformPoint(center), std::fabs(radius) * std::max({s.x, s.y, s.z}));
}

std::optional<Shape> BoxCollider::WorldShape() const {
    const Transform& t = GetTransform();
    const glm::quat q = t.Rotation();
    const glm::vec3 s = glm::abs(t.LossyScale());
    // Half extents are stored, and absolute values keep them non-negative under mirroring: size 2
    // at scale -3 gives 3.
    return Shape::Box(t.TransformPoint(center),
                      {q * glm::vec3(1, 0, 0), q * glm::vec3(0, 1, 0), q * glm::vec3(0, 0, 1)},
                      glm::abs(size) * 0.5f * s);
}

std::optional<Shape> CapsuleCollider::WorldShape() const {
    const Transform& t = GetTransform();
    // Clamped because the value indexes vectors below.
    const int axis = std::clamp(direction, 0, 2);
    const glm::vec3 s = glm::abs(t.LossyScale());
    glm::vec3 local{0.0f};
    local[axis] = 1.0f;
    const glm::vec3 worldAxis = t.Rotation() * local;
    const float r = std::fabs(radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Distance from the centre to each cap's centre: height 2 and radius 0.5 at unit scale give 1
    // - 0.5 = 0.5. Height 0.6 would give -0.2, so it becomes 0 and both ends coincide.
    const float half = std::max(0.0f, std::fabs(height) * s[axis] * 0.5f - r);
    const glm::vec3 c = t.TransformPoint(center);
    return Shape::Capsule(c - worldAxis * half, c + worldAxis * half, r);
}

}  // namespace Platform
