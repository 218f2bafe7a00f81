/*
 * Keeps the object hierarchy and converts between local and world poses. Only the local pose is
 * stored, so world getters recurse up the parent chain on each call and world setters convert back
 * through the parent. A link has two sides, parent_ and an entry in the parent's children_, which
 * SetParent and DetachFromParent change together. SetParent refuses cycles, which is what lets the
 * upward walks end.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Quaternion.h"

namespace Platform {
namespace {

// An axis scaled to 0 cannot be undone; 0 keeps infinities and NaN out of the stored pose.
float SafeDivide(float a, float b) {
    return b == 0.0f ? 0.0f : a / b;
}

}  // namespace

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

std::size_t Transform::GetSiblingIndex() const {
    if (!parent_)
        return 0;
    auto& sibs = parent_->children_;
    return static_cast<std::size_t>(std::find(sibs.begin(), sibs.end(), this) - sibs.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!parent_)
        return;
    auto& sibs = parent_->children_;
    // Removing first makes index the final place: moving A to 2 in [A, B, C] leaves [B, C], then
    // gives [B, C, A]. The clamp uses the shortened list, so the old count, as SetAsLastSibling
    // passes it, also means last.
    sibs.erase(std::find(sibs.begin(), sibs.end(), this));
    index = std::min(index, sibs.size());
    sibs.insert(sibs.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() {
    if (parent_)
        SetSiblingIndex(parent_->children_.size());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor)
            return true;
    return false;
}

// Descends one name at a time and takes the first child that matches, without backtracking: if two
// children are called "a" and only the second holds "b", "a/b" finds nothing. An empty path gives
// nullptr, and a trailing slash is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->owner_->Name() == part) {
                next = c;
                break;
            }
        }
        if (!next)
            return nullptr;
        current = next;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// Leaves the local pose as it is, so the world pose shifts unless the caller restores it. The
// order of the remaining siblings is kept.
void Transform::DetachFromParent() {
    if (!parent_)
        return;
    auto& sibs = parent_->children_;
    sibs.erase(std::remove(sibs.begin(), sibs.end(), this), sibs.end());
    parent_ = nullptr;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // The same parent again changes nothing, not even the place among the siblings.
    if (parent == parent_)
        return true;
    // IsChildOf counts the transform itself, so this one test covers both self and descendants. A
    // cycle would make Root and Position run without end.
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Cannot parent '{}' under itself or one of its children", owner_->Name());
        return false;
    }
    // Read before detaching, because these getters go through the old parent.
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    // A root keeps the scene it was in; a child takes its new root's scene.
    const std::uint64_t scene = ObjectLifecycle::SceneOf(*owner_);
    DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
    } else {
        owner_->sceneId_ = scene;
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // A world scale of 6 under a parent scaled by 2 becomes a local 3.
        const glm::vec3 ps = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        localScale_ = {SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y),
                       SafeDivide(worldScale.z, ps.z)};
    }
    // Comes last, when the link and the pose are final.
    Engine::Current().Objects().SyncTree(*owner_);
    return true;
}

glm::vec3 Transform::LocalEulerAngles() const {
    return Quaternion::EulerAngles(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    localRotation_ = Quaternion::Euler(d);
}
// Goes through SetLocalRotation so that the stored quaternion is normalised.
void Transform::SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    localPosition_ = p;
    SetLocalRotation(q);
}

glm::vec3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

glm::quat Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    const glm::quat n = Quaternion::Normalize(q);
    // Rotation() is parent * local, so local is inverse(parent) * world. Normalising again keeps
    // rounding error from building up over repeated sets.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * n) : n;
}

glm::vec3 Transform::EulerAngles() const {
    return Quaternion::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(Quaternion::Euler(d));
}
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies axis by axis and ignores rotations between levels, so it is only approximate when a
// rotated child sits under an unevenly scaled parent. TransformPoint has no such limit.
glm::vec3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    // Applied right to left: scale, rotate, translate. TransformPoint uses the same order, so both
    // agree.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->LocalToWorldMatrix() * local : local;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    // With scale 2, no rotation and position (5, 0, 0), the point (1, 0, 0) becomes (7, 0, 0) in
    // the parent's space.
    glm::vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->TransformPoint(p) : p;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    // Undoes TransformPoint in reverse, outermost ancestor first, then this level: 7 - 5 = 2, and
    // 2 / 2 = 1.
    glm::vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    glm::vec3 r = glm::inverse(localRotation_) * (p - localPosition_);
    return {SafeDivide(r.x, localScale_.x), SafeDivide(r.y, localScale_.y), SafeDivide(r.z, localScale_.z)};
}

// Uses rotation alone, so position and scale have no effect and the length stays.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const {
    return Rotation() * local;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    // A local delta is turned but not scaled, so the step has the same world length either way.
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool worldSpace) {
    const glm::quat r = Quaternion::Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own. The
    // local case needs no parent.
    if (worldSpace)
        SetRotation(r * Rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    SetRotation(Quaternion::LookRotation(worldTarget - Position(), worldUp));
}

}  // namespace Platform
