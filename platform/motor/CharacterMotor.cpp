#include "platform/motor/CharacterMotor.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Shapes.h"

namespace Platform {
namespace {

// Overlaps shallower than this are resting contact, not a hit.
constexpr float kContactTolerance = 1e-4f;
// Push-outs per overlap pass: enough for a corner of two walls and the floor.
constexpr int kMaxResolveIterations = 4;
constexpr int kMaxMoveSubsteps = 16;
// Rounds of the alternating search for the nearest points of the capsule's segment and a convex shape.
constexpr int kClosestRounds = 6;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::vec3 ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 <= 1e-12f)
        return a;
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
}

bool IsOwnedBy(const Collider& c, const Transform& owner) {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        if (t == &owner)
            return true;
    return false;
}

// The boxes of the solid colliders, taken once per fixed step for every motor of the engine rather than
// once per motor: a room of a hundred capsules would otherwise spend its step composing transforms.
// Capsules that moved earlier in the same step have boxes up to a step old, which kStaleMargin covers;
// the narrow phase always reads the live shapes.
struct SolidBoxes {
    static constexpr float kStaleMargin = 1.0f;
    struct Item {
        Collider* collider;
        Bounds box;
    };
    std::vector<Collider*> scratch;
    std::vector<Item> items;
    bool stale = true;
    Subscription afterStep, nextFrame;

    SolidBoxes() {
        Engine& engine = Engine::Current();
        afterStep = engine.OnPhysicsStep().Subscribe([this](float) { stale = true; });
        nextFrame = engine.OnInputFeed().Subscribe([this] { stale = true; });
    }
    const std::vector<Item>& Get() {
        if (stale) {
            PhysicsWorld::Current().Colliders(scratch);
            items.clear();
            for (Collider* c : scratch)
                if (!c->isTrigger)
                    items.push_back({c, c->bounds().Expanded(kStaleMargin)});
            stale = false;
        }
        return items;
    }
};

struct GroundHit {
    float gap = 0.0f;  // how far below the capsule's lowest point (negative: it is inside)
    glm::vec3 normal{0.0f}, point{0.0f};
};

}  // namespace

bool CharacterMotor::SetCapsuleDimensions(float radius, float height, float yOffset) {
    if (!std::isfinite(radius) || !std::isfinite(height) || !std::isfinite(yOffset) || !(radius > 0.0f) ||
        !(height > 0.0f))
        return false;
    radius_ = radius;
    height_ = std::max(height, 2.0f * radius);
    yOffset_ = yOffset;
    return true;
}

void CharacterMotor::SetCharacterController(ICharacterController* controller) {
    controller_ = controller;
    auto* component = dynamic_cast<Component*>(controller);
    controllerIsComponent_ = component != nullptr;
    controllerComponent_ = component;
}

ICharacterController* CharacterMotor::CharacterController() const {
    if (controllerIsComponent_ && !controllerComponent_)
        return nullptr;
    return controller_;
}

void CharacterMotor::SetTransientPosition(const glm::vec3& p) {
    if (Finite(p))
        position_ = p;
}

void CharacterMotor::SetTransientRotation(const glm::quat& q) {
    if (std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z))
        rotation_ = Quaternion::Normalize(q);
}

void CharacterMotor::SetBaseVelocity(const glm::vec3& v) {
    velocity_ = Finite(v) ? v : glm::vec3(0.0f);
}

void CharacterMotor::SetPosition(const glm::vec3& p, bool /*bypassInterpolation*/) {
    if (!Finite(p))
        return;
    position_ = p;
    WriteTransform();
}

void CharacterMotor::SetRotation(const glm::quat& q, bool /*bypassInterpolation*/) {
    SetTransientRotation(q);
    WriteTransform();
}

glm::vec3 CharacterMotor::GetDirectionTangentToSurface(const glm::vec3& direction,
                                                       const glm::vec3& surfaceNormal) const {
    return Vector3::Normalize(glm::cross(surfaceNormal, glm::cross(direction, CharacterUp())));
}

void CharacterMotor::Awake() {
    position_ = writtenPosition_ = GetTransform().Position();
    rotation_ = writtenRotation_ = GetTransform().Rotation();
}

void CharacterMotor::OnEnable() {
    step_ = Engine::Current().OnFixedStep().Subscribe([this](float dt) { Step(dt); });
}

void CharacterMotor::OnDisable() {
    step_.Reset();
}

void CharacterMotor::SyncFromTransform() {
    const Transform& t = GetTransform();
    if (const glm::vec3 p = t.Position(); p != writtenPosition_)
        position_ = writtenPosition_ = p;
    if (const glm::quat q = t.Rotation(); q != writtenRotation_)
        rotation_ = writtenRotation_ = q;
}

void CharacterMotor::WriteTransform() {
    GetTransform().SetPositionAndRotation(position_, rotation_);
    // Read back what the transform holds, so rounding in its parent chain is not taken for a move.
    writtenPosition_ = GetTransform().Position();
    writtenRotation_ = GetTransform().Rotation();
}

void CharacterMotor::GatherColliders(const glm::vec3& from, const glm::vec3& to, float margin) {
    near_.clear();
    ICharacterController* controller = CharacterController();
    if (!controller)
        return;
    const glm::vec3 up = CharacterUp();
    const float reach = std::max(height_, yOffset_ + height_ * 0.5f) + radius_ + margin;
    Bounds box{glm::min(from, to) - glm::vec3(radius_ + margin),
               glm::max(from, to) + glm::vec3(radius_ + margin)};
    const glm::vec3 top = up * reach;
    box.min = glm::min(box.min, glm::min(from, to) + glm::min(top, glm::vec3(0.0f)) - glm::vec3(margin));
    box.max = glm::max(box.max, glm::max(from, to) + glm::max(top, glm::vec3(0.0f)) + glm::vec3(margin));
    const Transform& self = GetTransform();
    for (const SolidBoxes::Item& item : EngineLocal<SolidBoxes>().Get()) {
        // Gone since the boxes were taken (an earlier motor's controller may destroy things).
        if (!item.box.Intersects(box) || !item.collider->IsActiveAndEnabled() ||
            IsOwnedBy(*item.collider, self))
            continue;
        if (controller->IsColliderValidForCollisions(*item.collider))
            near_.push_back(item.collider);
    }
}

bool CharacterMotor::IsStable(const glm::vec3& normal) const {
    const float cosine = glm::dot(Vector3::Normalize(normal), CharacterUp());
    return cosine >= std::cos(glm::radians(std::clamp(MaxStableSlopeAngle, 0.0f, 180.0f))) - 1e-6f;
}

bool CharacterMotor::ReportStability(Collider& c, const glm::vec3& normal, const glm::vec3& point) {
    HitStabilityReport report{IsStable(normal)};
    if (ICharacterController* controller = CharacterController())
        controller->ProcessHitStabilityReport(c, normal, point, position_, rotation_, report);
    return report.IsStable;
}

namespace {

// The ground under the capsule from `c`, looked for from `lift` above the lowest point down to `below`
// under it. The terrain is met by the lowest point, a convex collider by the lower sphere.
std::optional<GroundHit> GroundUnder(const Collider& c, const glm::vec3& position, const glm::vec3& up,
                                     float radius, float lift, float below) {
    const bool terrain = !c.WorldShape().has_value();
    const glm::vec3 origin = position + up * (lift + (terrain ? 0.0f : radius));
    const auto hit = c.Cast(origin, -up, terrain ? 0.0f : radius, lift + below);
    if (!hit || hit->startedInside || !Finite(hit->normal) || !Finite(hit->point))
        return std::nullopt;
    return GroundHit{hit->distance - lift, Vector3::Normalize(hit->normal), hit->point};
}

}  // namespace

void CharacterMotor::ProbeGround(float /*deltaTime*/) {
    lastGrounding_ = grounding_;
    grounding_ = CharacterGroundingReport{};
    ICharacterController* controller = CharacterController();
    const glm::vec3 up = CharacterUp();
    const float below = lastGrounding_.IsStableOnGround
                            ? std::max(GroundSnappingDistance, kGroundContactDistance)
                            : kGroundContactDistance;
    const float lift = radius_;
    std::optional<GroundHit> best;
    Collider* bestCollider = nullptr;
    for (Collider* c : near_) {
        const auto hit = GroundUnder(*c, position_, up, radius_, lift, below);
        if (hit && (!best || hit->gap < best->gap)) {
            best = hit;
            bestCollider = c;
        }
    }
    if (!best || !controller)
        return;
    grounding_.FoundAnyGround = true;
    grounding_.GroundNormal = grounding_.InnerGroundNormal = grounding_.OuterGroundNormal = best->normal;
    grounding_.GroundPoint = best->point;
    grounding_.GroundCollider = bestCollider;
    HitStabilityReport report{ReportStability(*bestCollider, best->normal, best->point)};
    controller->OnGroundHit(*bestCollider, best->normal, best->point, report);
    grounding_.IsStableOnGround = report.IsStable;
    if (report.IsStable)
        position_ -= up * best->gap;
}

bool CharacterMotor::Deepest(Contact& out) const {
    const glm::vec3 up = CharacterUp();
    const float half = std::max(0.0f, height_ * 0.5f - radius_);
    const glm::vec3 a = position_ + up * (yOffset_ - half), b = position_ + up * (yOffset_ + half);
    bool found = false;
    for (Collider* c : near_) {
        Contact contact;
        contact.collider = c;
        if (const auto shape = c->WorldShape()) {
            glm::vec3 p = (a + b) * 0.5f, q = ClosestPoint(*shape, p);
            for (int i = 0; i < kClosestRounds; ++i) {
                p = ClosestOnSegment(a, b, q);
                q = ClosestPoint(*shape, p);
            }
            const glm::vec3 d = p - q;
            const float dist = glm::length(d);
            if (dist >= radius_ - kContactTolerance)
                continue;
            // The segment reaching into the shape: out the way it came, roughly, the shape's centre away.
            glm::vec3 n = dist > 1e-6f
                              ? d / dist
                              : Vector3::Normalize(p - (BoundsOf(*shape).min + BoundsOf(*shape).max) * 0.5f);
            if (n == glm::vec3(0.0f))
                n = up;
            contact.normal = n;
            contact.point = q;
            contact.depth = dist > 1e-6f ? radius_ - dist : radius_;
        } else {
            const float lift = radius_ * 2.0f;
            const auto hit = GroundUnder(*c, position_, up, 0.0f, lift, 0.0f);
            if (!hit || hit->gap >= -kContactTolerance)
                continue;
            contact.normal = hit->normal;
            contact.point = hit->point;
            // The lowest point is this far under the field along up; across the slope it is less.
            contact.depth = -hit->gap;
        }
        if (!found || contact.depth > out.depth) {
            out = contact;
            found = true;
        }
    }
    return found;
}

int CharacterMotor::ResolveOverlaps(bool movement) {
    ICharacterController* controller = CharacterController();
    const glm::vec3 up = CharacterUp();
    int resolved = 0;
    for (int i = 0; i < kMaxResolveIterations && controller; ++i) {
        Contact c;
        if (!Deepest(c))
            break;
        ++resolved;
        const bool terrain = !c.collider->WorldShape().has_value();
        const bool stable = ReportStability(*c.collider, c.normal, c.point);
        glm::vec3 push = c.normal;
        float distance = c.depth;
        if (stable && terrain) {
            push = up;  // stand on walkable terrain rather than slide back down it
        } else if (terrain) {
            distance = c.depth * std::max(0.0f, glm::dot(c.normal, up));
        } else if (!stable && grounding_.IsStableOnGround) {
            // A wall met while standing: out along the ground, never up it.
            const glm::vec3 flat =
                Vector3::Normalize(Vector3::ProjectOnPlane(c.normal, grounding_.GroundNormal));
            if (flat != glm::vec3(0.0f)) {
                distance = c.depth / std::max(0.1f, glm::dot(flat, c.normal));
                push = flat;
            }
        }
        position_ += push * (distance + kContactTolerance * 0.5f);
        // The velocity into the surface is gone; on walkable ground while standing it turns along it.
        const float into = glm::dot(velocity_, push);
        if (stable && grounding_.IsStableOnGround) {
            const float speed = glm::length(velocity_);
            velocity_ = GetDirectionTangentToSurface(velocity_, c.normal) * speed;
        } else if (into < 0.0f) {
            velocity_ -= push * into;
        }
        if (movement) {
            HitStabilityReport report{stable};
            controller->OnMovementHit(*c.collider, c.normal, c.point, report);
        } else {
            controller->OnDiscreteCollisionDetected(*c.collider);
        }
    }
    return resolved;
}

void CharacterMotor::Move(float deltaTime) {
    const glm::vec3 displacement = velocity_ * deltaTime;
    const float length = glm::length(displacement);
    GatherColliders(position_, position_ + displacement, kGroundContactDistance);
    if (!(length > 0.0f))
        return;
    const float substep = radius_ * 0.5f;
    const int steps = std::clamp(static_cast<int>(std::ceil(length / substep)), 1, kMaxMoveSubsteps);
    const float stepTime = deltaTime / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        // Each sub-step moves by what is left of the velocity after the surfaces met so far.
        position_ += velocity_ * stepTime;
        ResolveOverlaps(true);
    }
}

void CharacterMotor::Simulate(float deltaTime) {
    EngineLocal<SolidBoxes>().stale = true;
    Step(deltaTime);
}

void CharacterMotor::Step(float deltaTime) {
    ICharacterController* controller = CharacterController();
    if (!controller || !std::isfinite(deltaTime) || !(deltaTime > 0.0f))
        return;
    SyncFromTransform();
    controller->BeforeCharacterUpdate(deltaTime);
    GatherColliders(position_, position_ - CharacterUp() * (GroundSnappingDistance + radius_),
                    GroundSnappingDistance + radius_);
    ResolveOverlaps(false);
    ProbeGround(deltaTime);
    controller->PostGroundingUpdate(deltaTime);

    glm::quat rotation = rotation_;
    controller->UpdateRotation(rotation, deltaTime);
    SetTransientRotation(rotation);
    glm::vec3 velocity = velocity_;
    controller->UpdateVelocity(velocity, deltaTime);
    SetBaseVelocity(velocity);

    Move(deltaTime);
    controller->AfterCharacterUpdate(deltaTime);
    WriteTransform();
}

}  // namespace Platform
