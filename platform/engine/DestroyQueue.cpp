/*
 * Queues destroy requests by object id and carries them out in batches. RunDue resolves what is
 * due and hands it to a DestroyNow overload, which notifies first and frees last; freeing moves
 * ownership into the graveyards until EmptyGraveyard. Notifications may request or carry out
 * further destroys, so ids are resolved late and the notified flags change before each call.
 */
#include "platform/engine/DestroyQueue.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/FrameClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectLifecycle.h"
#include "platform/engine/RoutineScheduler.h"

namespace Platform {
namespace {

// Destroy notifications that keep requesting destroys must not hold up the frame for ever.
constexpr int kMaxDestroyPasses = 64;

}  // namespace

DestroyQueue::~DestroyQueue() {
    EmptyGraveyard();
}

void DestroyQueue::Request(ObjectId id, bool isComponent, double now, float delay) {
    double at = now;
    // NaN, infinite, zero and negative delays all fail this test, leaving the request due at now.
    if (std::isfinite(delay) && delay > 0.0f)
        at += delay;
    pending_.push_back({id, isComponent, at});
    if (at > now)
        return;
    if (Object* o = Object::Resolve(id)) {
        if (isComponent)
            static_cast<Component*>(o)->destroyRequested_ = true;
        else
            static_cast<GameObject*>(o)->destroyRequested_ = true;
    }
}

void DestroyQueue::RunDue(double now) {
    for (int pass = 0; pass < kMaxDestroyPasses; ++pass) {
        // The epsilon absorbs rounding in summed frame times: a delay of 0.1 requested at time 0
        // is due after three frames of 1/30.
        std::vector<Pending> due;
        std::vector<Pending> later;
        for (auto& d : pending_)
            (d.at <= now + FrameClock::kTimeEpsilon ? due : later).push_back(d);
        if (due.empty())
            return;
        // Swapped before anything is destroyed: requests made by the notifications then join
        // pending_ for the next pass. Swapping after the loop would lose them.
        pending_.swap(later);
        for (auto& d : due) {
            Object* o = Object::Resolve(d.id);
            // Requested twice, or already freed along with a parent.
            if (!o)
                continue;
            if (d.isComponent)
                DestroyNow(*static_cast<Component*>(o));
            else
                DestroyNow(*static_cast<GameObject*>(o));
        }
    }
    Log::Warning("Destroy requests keep coming during destruction; the rest wait for the next frame");
}

void DestroyQueue::DestroyNow(GameObject& root) {
    std::vector<Ref<GameObject>> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->destroyRequested_ = true;
        tree.emplace_back(go);
        // Pushed in reverse so the first child is popped first: children A and B give root, A, A's
        // descendants, B.
        for (auto it = go->transform_.children_.rbegin(); it != go->transform_.children_.rend(); ++it)
            stack.push_back((*it)->owner_);
    }
    // Disable, then the destroy notification, then free. Each pass looks every object up again: a
    // notification may already have freed it.
    auto eachComponent = [&](auto&& f) {
        // Components are indexed and the size is read each time, since a notification may change
        // the list and invalidate iterators.
        for (auto& ref : tree)
            if (GameObject* go = ref.Get())
                for (std::size_t i = 0; i < go->components_.size(); ++i)
                    f(*go->components_[i]);
    };
    eachComponent([&](Component& c) {
        routines_.StopAll(c);
        // Cleared before the call, so a nested destroy from inside OnDisable does not notify
        // again.
        if (c.enableNotified_) {
            c.enableNotified_ = false;
            ObjectLifecycle::Notify(c, "OnDisable", [&c] { c.OnDisable(); });
        }
    });
    eachComponent([&](Component& c) {
        routines_.StopAll(c);  // a disable notification may have started one
        if (c.awoken_ && !c.destroyNotified_) {
            c.destroyNotified_ = true;
            ObjectLifecycle::Notify(c, "OnDestroy", [&c] { c.OnDestroy(); });
        }
    });
    if (GameObject* r = tree.front().Get())
        Free(*r);
}

void DestroyQueue::DestroyNow(Component& c) {
    GameObject* go = c.gameObject_;
    routines_.StopAll(c);
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        ObjectLifecycle::Notify(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    routines_.StopAll(c);
    if (c.awoken_ && !c.destroyNotified_) {
        c.destroyNotified_ = true;
        ObjectLifecycle::Notify(c, "OnDestroy", [&c] { c.OnDestroy(); });
    }
    if (!go)
        return;
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    // A nested destroy during the notifications may already have taken it off the list.
    if (it == list.end())
        return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    owned->Retire();
    componentGraveyard_.push_back(std::move(owned));
}

void DestroyQueue::Free(GameObject& root) {
    // Detached first, so a surviving parent does not keep a pointer to a retired child.
    root.transform_.DetachFromParent();
    std::vector<GameObject*> doomed;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        doomed.push_back(go);
        for (Transform* t : go->transform_.children_)
            stack.push_back(t->owner_);
    }
    for (auto& go : objects_.Remove(doomed)) {
        for (auto& c : go->components_) {
            // A destroy notification may have started a routine since the last stop.
            routines_.StopAll(*c);
            c->Retire();
        }
        go->transform_.children_.clear();
        go->transform_.parent_ = nullptr;
        go->Retire();
        graveyard_.push_back(std::move(go));
    }
}

void DestroyQueue::EmptyGraveyard() {
    // Destructors may free more; loop until nothing is left.
    while (!graveyard_.empty() || !componentGraveyard_.empty()) {
        // Moved into locals so that destructors can add to the members without touching the
        // vectors being destroyed. Both locals die at the end of the iteration, and the loop
        // condition then sees what was added.
        auto objects = std::move(graveyard_);
        auto components = std::move(componentGraveyard_);
        graveyard_.clear();
        componentGraveyard_.clear();
    }
}

}  // namespace Platform
