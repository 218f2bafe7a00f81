/*
 * Turns the colliders that have joined into trigger enter and exit calls once per physics step,
 * and the pointer position into mouse calls once per pointer step. A step takes a snapshot of each
 * collider's shape and box, finds candidate pairs through the grid, and tests them into a fresh
 * contact list. Merging that list with the last step's yields what began and ended. Both lists
 * must be sorted by the same key for the merge to work. User handlers run last, on local copies,
 * because they may add, remove or destroy colliders.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <tuple>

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

// Rounds down rather than towards zero, so cells keep one width across the origin: -1 / 4 is
// -0.25, which gives cell -1, while a plain cast would give 0. The coordinate must not be NaN,
// since clamp lets it through and the cast is then undefined; Step filters with Finite first.
std::int64_t CellIndex(float coordinate) {
    return static_cast<std::int64_t>(
        std::clamp(std::floor(coordinate / PhysicsWorld::kCellSize), -kMaxCellIndex, kMaxCellIndex));
}

bool Finite(const Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
           std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

// Finds the components that also implement H, by a cross-cast, as H itself need not derive from
// Component. The list is complete before a handler runs, so a component added by a handler is not
// called in that round.
template <class H>
std::vector<H*> HandlersOf(GameObject& object, bool enabledOnly) {
    std::vector<H*> out;
    for (const auto& c : object.Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && (!enabledOnly || c->IsActiveAndEnabled()))
            out.push_back(h);
    return out;
}

// Each handler gets a Guarded call of its own, with a label such as "Door on 'Gate': exception in
// OnMouseDown". The cast back to Component succeeds because HandlersOf found h through one.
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
    // The callbacks capture this, so the subscriptions are held as members. The step length is
    // ignored, as contacts depend only on where the colliders are now.
    step_ = engine.OnPhysicsStep().Subscribe([this](float) { Step(); });
    pointer_ = engine.OnPointerEvents().Subscribe([this] { PointerStep(); });
}

// Adding a collider twice keeps its first place. One that was removed and joins again gets a new,
// higher order and so goes to the end.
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
    // Copied before the erase, which invalidates the iterator; the contacts know their colliders
    // by this number.
    const std::uint64_t order = it->order;
    members_.erase(it);
    std::erase_if(contacts_,
                  [&](const auto& entry) { return entry.key.first == order || entry.key.second == order; });
}

// Drops members that were destroyed or are no longer active and enabled, along with their
// contacts, so no exit is raised for them. Step relies on this when it uses the remaining handles
// without a null check.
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
            return std::find(gone.begin(), gone.end(), entry.key.first) != gone.end() ||
                   std::find(gone.begin(), gone.end(), entry.key.second) != gone.end();
        });
}

std::vector<Collider*> PhysicsWorld::Colliders() {
    std::vector<Collider*> out;
    Colliders(out);
    return out;
}

// Filters as it copies, since members that Prune would drop can stay in the list until the next
// step.
void PhysicsWorld::Colliders(std::vector<Collider*>& out) {
    out.clear();
    out.reserve(members_.size());
    for (const Member& m : members_)
        if (Collider* c = m.collider.Get(); c && c->IsActiveAndEnabled())
            out.push_back(c);
}

void PhysicsWorld::Step() {
    Prune();
    items_.clear();
    for (const Member& m : members_) {
        Collider* c = m.collider.Get();
        // A collider without a shape, such as a terrain, takes no part in trigger contacts.
        const auto shape = c->WorldShape();
        if (!shape)
            continue;
        const Bounds b = BoundsOf(*shape);
        if (Finite(b))
            items_.push_back({c, *shape, b, m.order, CellIndex(b.min.x), CellIndex(b.min.z)});
    }
    BuildGrid();

    // Broad phase: neighbours in the grid, each pair in the first cell the two share; the large colliders
    // against everything, a pair of them once.
    now_.clear();
    // The cells are sorted, so the entries of one cell lie side by side and [run, end) covers
    // exactly that cell.
    for (std::size_t run = 0; run < cells_.size();) {
        std::size_t end = run + 1;
        while (end < cells_.size() && cells_[end].x == cells_[run].x && cells_[end].z == cells_[run].z)
            ++end;
        for (std::size_t p = run; p < end; ++p) {
            const Item& x = items_[static_cast<std::size_t>(cells_[p].item)];
            for (std::size_t q = p + 1; q < end; ++q) {
                const Item& y = items_[static_cast<std::size_t>(cells_[q].item)];
                // The first shared cell has the larger of the two starting indices on each axis.
                // With x cells 0..2 and 1..3 the pair meets in 1 and 2, and max(0, 1) = 1 picks
                // the first.
                if (cells_[p].x == std::max(x.x0, y.x0) && cells_[p].z == std::max(x.z0, y.z0))
                    Test(cells_[p].item, cells_[q].item);
            }
        }
        run = end;
    }
    for (std::size_t l = 0; l < large_.size(); ++l) {
        const int i = large_[l];
        // Large colliders have no grid entries, so these pairs are new. With items 2 and 5 both
        // large, the pair is tested at i = 2 and skipped at i = 5. The binary search needs large_
        // ascending, as BuildGrid fills it.
        for (int j = 0; j < static_cast<int>(items_.size()); ++j)
            if (j != i && !(std::binary_search(large_.begin(), large_.end(), j) && j < i))
                Test(i, j);
    }
    std::sort(now_.begin(), now_.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });

    // The contacts that ended and began, each in the order of their keys.
    std::vector<Contact> exits, enters;
    auto was = contacts_.begin();
    auto is = now_.begin();
    // Walks both sorted lists together: a key only in the old list is an exit, one only in the new
    // list an enter. Old (1,2), (1,4) against new (1,4), (2,3) gives an exit for (1,2) and an
    // enter for (2,3).
    while (was != contacts_.end() || is != now_.end()) {
        if (is == now_.end() || (was != contacts_.end() && was->key < is->key)) {
            if (was->contact.a && was->contact.b)
                exits.push_back(was->contact);
            ++was;
        } else if (was == contacts_.end() || is->key < was->key) {
            enters.push_back(is->contact);
            ++is;
        } else {
            ++was;
            ++is;
        }
    }
    // Swapped before notifying, so a handler that removes a collider or asks for the contact count
    // works on the new contacts.
    contacts_.swap(now_);
    Notify(exits, false);
    Notify(enters, true);
}

void PhysicsWorld::BuildGrid() {
    cells_.clear();
    large_.clear();
    for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
        const Item& item = items_[static_cast<std::size_t>(i)];
        const std::int64_t x1 = CellIndex(item.bounds.max.x), z1 = CellIndex(item.bounds.max.z);
        // Both ends count: 8 by 8 cells is 64 and stays in the grid, 9 by 8 is 72 and goes to
        // large_. The clamped indices keep the product well within 64 bits.
        if ((x1 - item.x0 + 1) * (z1 - item.z0 + 1) > kMaxCells) {
            large_.push_back(i);
            continue;
        }
        for (std::int64_t x = item.x0; x <= x1; ++x)
            for (std::int64_t z = item.z0; z <= z1; ++z)
                cells_.push_back({x, z, i});
    }
    std::sort(cells_.begin(), cells_.end(), [](const CellEntry& a, const CellEntry& b) {
        return std::tie(a.x, a.z, a.item) < std::tie(b.x, b.z, b.item);
    });
}

// Runs the cheap rejections before the exact overlap. A pair needs at least one trigger and two
// different objects.
void PhysicsWorld::Test(int i, int j) {
    const Item& x = items_[static_cast<std::size_t>(i)];
    const Item& y = items_[static_cast<std::size_t>(j)];
    if (!x.collider->isTrigger && !y.collider->isTrigger)
        return;
    if (&x.collider->GetGameObject() == &y.collider->GetGameObject())
        return;
    if (!x.bounds.Intersects(y.bounds) || !Overlap(x.shape, y.shape))
        return;
    // The arguments may come in either order, as a large item 5 is tested against a small item 2.
    // Sorting by join order gives a pair the same key every step, without which the merge would
    // report a false exit and enter.
    const bool xFirst = x.order < y.order;
    now_.push_back({Key{std::min(x.order, y.order), std::max(x.order, y.order)},
                    Contact{xFirst ? x.collider : y.collider, xFirst ? y.collider : x.collider}});
}

void PhysicsWorld::Notify(const std::vector<Contact>& contacts, bool enter) {
    for (const Contact& c : contacts) {
        for (const bool first : {true, false}) {
            Collider* self = (first ? c.a : c.b).Get();
            Collider* other = (first ? c.b : c.a).Get();
            // A handler of this batch may have destroyed either side.
            if (!self || !other)
                break;
            // Passing false includes handlers on disabled components, unlike the mouse calls
            // below.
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
    if (!touches.empty()) {
        const Touch& t = touches.front();
        position = t.position;
        down = t.phase == TouchPhase::Began;
        lifted = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    }
    GameObject* over = nullptr;
    const UI::EventSystem* ui = UI::EventSystem::current();
    Camera* camera = Camera::main();
    // With no camera, or with interface at the point, over stays null and Hover treats that as the
    // pointer having left.
    if (camera && !(ui && ui->Raycast(position).gameObject)) {
        RaycastHit hit;
        if (Physics::Raycast(camera->ScreenPointToRay(position), hit, Physics::Infinity,
                             Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide))
            over = &hit.collider->GetGameObject();
    }
    // Hovering is updated before the press, so OnMouseEnter precedes OnMouseDown. The handle is
    // read again afterwards because an enter handler may have destroyed the object.
    Hover(over);
    if (down && hovered_)
        Call<IMouseHandler>(*hovered_.Get(), true, "OnMouseDown", [](IMouseHandler& h) { h.OnMouseDown(); });
    // A finished touch no longer points at anything, so its object gets the exit in this same
    // step, after any enter.
    if (lifted)
        Hover(nullptr);
}

void PhysicsWorld::Hover(GameObject* over) {
    if (hovered_.Get() == over)
        return;
    GameObject* previous = hovered_.Get();
    // Stored before the exit call so that the handle tracks the new object while handlers run; the
    // raw pointer alone could not tell that it was destroyed. A previous object already destroyed
    // reads as null and gets no exit.
    hovered_ = over;
    if (previous)
        Call<IMouseHandler>(*previous, true, "OnMouseExit", [](IMouseHandler& h) { h.OnMouseExit(); });
    // An exit handler may have destroyed the new object; the handle says so.
    if (GameObject* now = hovered_.Get(); now && now == over)
        Call<IMouseHandler>(*now, true, "OnMouseEnter", [](IMouseHandler& h) { h.OnMouseEnter(); });
}

}  // namespace Platform
