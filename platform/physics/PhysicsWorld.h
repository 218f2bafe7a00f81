#pragma once
// The colliders of one engine and the work the frame loop gives them: trigger contacts after each fixed
// step (Engine::OnPhysicsStep) and pointer notifications on colliders at the pointer step
// (Engine::OnPointerEvents). Made on first use, with the engine's other local state; colliders join it
// when enabled and leave when disabled. Main thread only.
//
// Broad phase: a uniform grid of kCellSize cells over the ground plane (x, z), rebuilt each step, so a
// room of a thousand avatars tests only neighbours; a collider spanning more than kMaxCells cells is
// tested against everything instead. The grid is a sorted list of (cell, collider) entries, and a pair
// sharing several cells is tested only in the first of them, so a step in which no contact begins or
// ends allocates nothing once its buffers have grown. Contacts are kept sorted by the pair's join order,
// which is the order their notifications go in. Queries test every collider's box first and are not gridded:
// a cast runs a few times a frame.
//
// Pointer: the mouse (or, with touches, the first touch) is cast from the main camera; the nearest
// collider hit, triggers included, is under the pointer unless a UI tap target of the current
// EventSystem lies at that point, so the interface stays in front of the world. Its object's enabled
// IMouseHandler components get OnMouseEnter when it comes under the pointer, OnMouseExit when it leaves
// (also when its collider goes, or the touch ends), and OnMouseDown when the button or touch goes down
// over it.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/physics/Shapes.h"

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
    using Key = std::pair<std::uint64_t, std::uint64_t>;  // the join orders, lower first
    struct Keyed {
        Key key;
        Contact contact;
    };
    // A collider as this step sees it.
    struct Item {
        Collider* collider;
        Shape shape;
        Bounds bounds;
        std::uint64_t order;
        std::int64_t x0, z0;  // its first cell
    };
    struct CellEntry {
        std::int64_t x, z;
        int item;
    };

    void Prune();
    void BuildGrid();
    // Whether items i and j touch as a trigger pair; adds the contact to now_.
    void Test(int i, int j);
    void Notify(const std::vector<Contact>& contacts, bool enter);
    void Hover(GameObject* over);

    std::vector<Member> members_;
    std::uint64_t nextOrder_ = 1;
    std::vector<Keyed> contacts_;  // sorted by key
    // The step's buffers, kept to grow once.
    std::vector<Item> items_;
    std::vector<CellEntry> cells_;
    std::vector<int> large_;
    std::vector<Keyed> now_;
    Ref<GameObject> hovered_;
    Subscription step_, pointer_;
};

}  // namespace Platform
