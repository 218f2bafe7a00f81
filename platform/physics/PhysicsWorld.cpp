/*
 * Turns collider positions into trigger and mouse callbacks for one engine. Step drops stale
 * members, finds overlapping pairs through a grid and then exact shape tests, compares them with
 * contacts_ from the step before, and sends exits, then enters. PointerStep casts from the main
 * camera and passes what it finds to Hover, which keeps hovered_ and sends exit and enter.
 * Callbacks may change members_, contacts_ or hovered_ while they run, so the code notifies from
 * local lists and reads its Ref handles again between callbacks.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/EventSystem.h"

namespace Platform {
namespace {

// Grid cells are kept within this many of the origin, so far-off (or broken) positions cannot overflow.
constexpr float kMaxCellIndex = 1e6f;

// Rounds down rather than towards zero, so cells keep one width across the origin: -0.5 gives cell
// -1 and 0.5 gives cell 0. Infinity is clamped, but NaN would reach the integer cast, so Step
// filters boxes with Finite first.
std::int64_t CellIndex(float coordinate) {
    return static_cast<std::int64_t>(
        std::clamp(std::floor(coordinate / PhysicsWorld::kCellSize), -kMaxCellIndex, kMaxCellIndex));
}

bool Finite(const Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
           std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

template <class H>
std::vector<H*> HandlersOf(GameObject& object, bool enabledOnly) {
    // Matches are gathered first, so a handler that adds components does not disturb a running
    // loop over Components().
    std::vector<H*> out;
    for (const auto& c : object.Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && (!enabledOnly || c->IsActiveAndEnabled()))
            out.push_back(h);
    return out;
}

// Trigger messages pass enabledOnly as false and so reach disabled components too; mouse messages
// pass true.
template <class H, class F>
void Call(GameObject& object, bool enabledOnly, const char* what, F&& f) {
    for (H* h : HandlersOf<H>(object, enabledOnly)) {
        auto* c = dynamic_cast<Component*>(h);
        Guarded([&] { return c->TypeName() + " on '" + c->Name() + "': exception in " + what; },
                [&] { f(*h); });
    }
}

}  // namespace

PhysicsWorld& PhysicsWorld::Current() {
    return EngineLocal<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld() {
    Engine& engine = Engine::Current();
    step_ = engine.OnPhysicsStep().Subscribe([this](float) { Step(); });
    pointer_ = engine.OnPointerEvents().Subscribe([this] { PointerStep(); });
}

// Adding a member twice changes nothing. Order numbers only rise, so a collider that leaves and
// joins again counts as new, and an overlap it is still in sends a fresh enter.
void PhysicsWorld::Add(Collider& collider) {
    for (const Member& m : members_)
        if (m.collider.Get() == &collider)
            return;
    members_.push_back({&collider, nextOrder_++});
}

void PhysicsWorld::Remove(Collider& collider) {
    auto it = std::find_if(members_.begin(), members_.end(),
                           [&](const Member& m) { return m.collider.Get() == &collider; });
    if (it == members_.end())
        return;
    const std::uint64_t order = it->order;
    members_.erase(it);
    std::erase_if(contacts_, [&](const auto& entry) {
        return entry.first.first == order || entry.first.second == order;
    });
}

// Catches members that died or became inactive without a call to Remove. Their order numbers are
// kept because a dead handle can no longer identify its contacts, which end without exits.
void PhysicsWorld::Prune() {
    std::vector<std::uint64_t> gone;
    std::erase_if(members_, [&](const Member& m) {
        if (m.collider && m.collider->IsActiveAndEnabled())
            return false;
        gone.push_back(m.order);
        return true;
    });
    if (!gone.empty())
        std::erase_if(contacts_, [&](const auto& entry) {
            return std::find(gone.begin(), gone.end(), entry.first.first) != gone.end() ||
                   std::find(gone.begin(), gone.end(), entry.first.second) != gone.end();
        });
}

std::vector<Collider*> PhysicsWorld::Colliders() {
    std::vector<Collider*> out;
    Colliders(out);
    return out;
}

void PhysicsWorld::Colliders(std::vector<Collider*>& out) {
    out.clear();
    out.reserve(members_.size());
    for (const Member& m : members_)
        if (Collider* c = m.collider.Get(); c && c->IsActiveAndEnabled())
            out.push_back(c);
}

void PhysicsWorld::Step() {
    Prune();
    struct Item {
        Collider* collider;
        Shape shape;
        Bounds bounds;
        std::uint64_t order;
    };
    std::vector<Item> items;
    items.reserve(members_.size());
    for (const Member& m : members_) {
        Collider* c = m.collider.Get();
        // Prune has just dropped null handles, so c is not checked. A collider without a world
        // shape takes no part in trigger contacts.
        const auto shape = c->WorldShape();
        if (!shape)
            continue;
        const Bounds b = BoundsOf(*shape);
        if (Finite(b))
            items.push_back({c, *shape, b, m.order});
    }

    // Broad phase: neighbours in the grid, and the large colliders against everything.
    std::unordered_map<std::int64_t, std::vector<int>> cells;
    std::vector<int> large;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const Bounds& b = items[static_cast<std::size_t>(i)].bounds;
        const std::int64_t x0 = CellIndex(b.min.x), x1 = CellIndex(b.max.x);
        const std::int64_t z0 = CellIndex(b.min.z), z1 = CellIndex(b.max.z);
        // A box over 8 by 8 cells covers 64 and stays in the grid; 9 by 8 is 72 and goes to the
        // large list.
        if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCells) {
            large.push_back(i);
            continue;
        }
        // Indices lie within a million of zero, so z has 2000001 possible values, fewer than the
        // multiplier, and two cells cannot share a key.
        for (std::int64_t x = x0; x <= x1; ++x)
            for (std::int64_t z = z0; z <= z1; ++z)
                cells[x * 4000003 + z].push_back(i);
    }
    std::vector<std::pair<int, int>> candidates;
    const auto consider = [&](int i, int j) {
        if (i != j)
            candidates.emplace_back(std::min(i, j), std::max(i, j));
    };
    for (const auto& [key, list] : cells)
        for (std::size_t p = 0; p < list.size(); ++p)
            for (std::size_t q = p + 1; q < list.size(); ++q)
                consider(list[p], list[q]);
    for (int i : large)
        for (int j = 0; j < static_cast<int>(items.size()); ++j)
            consider(i, j);
    // A pair may share several cells, and two large colliders find each other twice. One copy is
    // kept, in an order that does not depend on the hash map.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    // Narrow phase.
    std::map<Key, Contact> now;
    for (const auto& [i, j] : candidates) {
        const Item& x = items[static_cast<std::size_t>(i)];
        const Item& y = items[static_cast<std::size_t>(j)];
        if (!x.collider->isTrigger && !y.collider->isTrigger)
            continue;
        if (&x.collider->GetGameObject() == &y.collider->GetGameObject())
            continue;
        // Sharing a cell says nothing about height, so the boxes are compared on all three axes
        // before the costlier shape test.
        if (!x.bounds.Intersects(y.bounds) || !Overlap(x.shape, y.shape))
            continue;
        const bool xFirst = x.order < y.order;
        now.emplace(Key{std::min(x.order, y.order), std::max(x.order, y.order)},
                    Contact{xFirst ? x.collider : y.collider, xFirst ? y.collider : x.collider});
    }

    // Contacts 1-2 and 1-3 followed by 1-3 and 2-3 give one exit, for 1-2, and one enter, for 2-3.
    std::vector<Contact> exits, enters;
    for (const auto& [key, contact] : contacts_)
        if (!now.count(key) && contact.a && contact.b)
            exits.push_back(contact);
    for (const auto& [key, contact] : now)
        if (!contacts_.count(key))
            enters.push_back(contact);
    // Stored before the callbacks, so a Remove made by a handler edits the new contacts. Stored
    // afterwards, the removed pair would come back.
    contacts_ = std::move(now);
    Notify(exits, false);
    Notify(enters, true);
}

// Both sides are told, the earlier joined one first. The break gives up on this contact only; the
// rest of the batch goes on.
void PhysicsWorld::Notify(const std::vector<Contact>& contacts, bool enter) {
    for (const Contact& c : contacts) {
        for (const bool first : {true, false}) {
            Collider* self = (first ? c.a : c.b).Get();
            Collider* other = (first ? c.b : c.a).Get();
            // A handler of this batch may have destroyed either side.
            if (!self || !other)
                break;
            if (enter)
                Call<ITriggerHandler>(self->GetGameObject(), false, "OnTriggerEnter",
                                      [&](ITriggerHandler& h) { h.OnTriggerEnter(*other); });
            else
                Call<ITriggerHandler>(self->GetGameObject(), false, "OnTriggerExit",
                                      [&](ITriggerHandler& h) { h.OnTriggerExit(*other); });
        }
    }
}

void PhysicsWorld::PointerStep() {
    const auto& touches = Input::touches();
    glm::vec2 position = Input::mousePosition();
    bool down = Input::GetMouseButtonDown(0);
    bool lifted = false;
    // The first touch replaces the mouse. lifted stays false for the mouse, which goes on hovering
    // after its button is released.
    if (!touches.empty()) {
        const Touch& t = touches.front();
        position = t.position;
        down = t.phase == TouchPhase::Began;
        lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    }
    GameObject* over = nullptr;
    const UI::EventSystem* ui = UI::EventSystem::current();
    Camera* camera = Camera::main();
    if (camera && !(ui && ui->Raycast(position).gameObject)) {
        RaycastHit hit;
        if (Physics::Raycast(camera->ScreenPointToRay(position), hit, Physics::Infinity,
                             Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide))
            over = &hit.collider->GetGameObject();
    }
    // Without a camera, or with UI in front, over is null and the old object gets its exit. Hover
    // runs before the press, so enter precedes down; hovered_ is then tested because a callback
    // may have destroyed the object.
    Hover(over);
    if (down && hovered_)
        Call<IMouseHandler>(*hovered_.Get(), true, "OnMouseDown", [](IMouseHandler& h) { h.OnMouseDown(); });
    if (lifted)
        Hover(nullptr);
}

void PhysicsWorld::Hover(GameObject* over) {
    if (hovered_.Get() == over)
        return;
    GameObject* previous = hovered_.Get();
    // Set before the exit callback, so a nested call to Hover compares against the new object.
    hovered_ = over;
    if (previous)
        Call<IMouseHandler>(*previous, true, "OnMouseExit", [](IMouseHandler& h) { h.OnMouseExit(); });
    // An exit handler may have destroyed the new object; the handle says so.
    if (GameObject* now = hovered_.Get(); now && now == over)
        Call<IMouseHandler>(*now, true, "OnMouseEnter", [](IMouseHandler& h) { h.OnMouseEnter(); });
}

}  // namespace Platform
