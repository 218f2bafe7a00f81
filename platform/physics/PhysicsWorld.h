#pragma once
// The colliders of one engine and the work the frame loop gives them: trigger contacts after each fixed
// step (Engine::OnPhysicsStep) and pointer notifications on colliders at the pointer step
// (Engine::OnPointerEvents). Made on first use, with the engine's other local state; colliders join it
// when enabled and leave when disabled. Main thread only.
//
// Broad phase: a uniform grid of kCellSize cells over the ground plane (x, z), rebuilt each step, so a
// room of a hundred avatars tests only neighbours; a collider spanning more than kMaxCells cells is
// tested against everything instead. Queries test every collider's box first and are not gridded: a
// cast runs a few times a frame.
//
// Pointer: the mouse (or, with touches, the first touch) is cast from the main camera; the nearest
// collider hit, triggers included, is under the pointer unless a UI tap target of the current
// EventSystem lies at that point, so the interface stays in front of the world. Its object's enabled
// IMouseHandler components get OnMouseEnter when it comes under the pointer, OnMouseExit when it leaves
// (also when its collider goes, or the touch ends), and OnMouseDown when the button or touch goes down
// over it.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace Platform {

class Collider;

class PhysicsWorld {
public:
    static constexpr float kCellSize = 4.0f;
    static constexpr int kMaxCells = 64;

    // The current engine's world.
    static PhysicsWorld& Current();

    PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Add(Collider& collider);
    // Leaves at once; its contacts end without exits.
    void Remove(Collider& collider);
    // The colliders taking part, in the order they joined (pointers for this frame only).
    std::vector<Collider*> Colliders();
    // The same into a buffer the caller keeps, so a per-step query allocates nothing once it has grown.
    void Colliders(std::vector<Collider*>& out);
    std::size_t ContactCount() const { return contacts_.size(); }

    // Trigger contacts now (the physics step calls it).
    void Step();
    // Pointer notifications now (the pointer step calls it).
    void PointerStep();

    bool queriesHitTriggers = true;

private:
    struct Member {
        Ref<Collider> collider;
        std::uint64_t order = 0;
    };
    struct Contact {
        Ref<Collider> a, b;
    };
    using Key = std::pair<std::uint64_t, std::uint64_t>;

    void Prune();
    void Notify(const std::vector<Contact>& contacts, bool enter);
    void Hover(GameObject* over);

    std::vector<Member> members_;
    std::uint64_t nextOrder_ = 1;
    std::map<Key, Contact> contacts_;
    Ref<GameObject> hovered_;
    Subscription step_, pointer_;
};

}  // namespace Platform
