/*
 * Drives coroutines from one suspension to the next. Create ties a coroutine frame to a shared
 * RoutineState, Resume runs one step, and the awaiters at the end call SetWait during that step to
 * record what must happen before the next. ResumeReady and ResumeEndOfFrame then pick the routines
 * to continue. Finish destroys the coroutine frame, while the state lives on for handles that
 * still refer to it. The routine now being stepped is held in g_running, shared by all schedulers.
 */
#include "platform/engine/RoutineScheduler.h"

#include <cmath>
#include <exception>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Log.h"

namespace Platform {
namespace {

RoutineState* g_running = nullptr;
constexpr double kTimeEpsilon = FrameClock::kTimeEpsilon;

std::string OwnerText(const RoutineState& s) {
    // The owner pointer is raw, so the id is resolved before it is followed.
    if (!s.owner || !Object::Resolve(s.ownerId))
        return "routine";
    return s.owner->TypeName() + " on '" + s.owner->Name() + "'";
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineState* RoutineScheduler::Running() {
    return g_running;
}

std::shared_ptr<RoutineState> RoutineScheduler::Create(Component& owner,
                                                       std::coroutine_handle<RoutinePromise> h) {
    auto st = std::make_shared<RoutineState>();
    st->handle = h;
    st->owner = &owner;
    st->ownerId = owner.Id();
    st->order = nextOrder_++;
    // A weak self reference lets code holding only a RoutineState& or raw pointer get a shared one
    // without a cycle that would keep the state alive.
    st->self = st;
    h.promise().state = st.get();
    routines_.push_back(st);
    return st;
}

RoutineHandle RoutineScheduler::Start(Component& owner, std::coroutine_handle<RoutinePromise> h) {
    auto st = Create(owner, h);
    Resume(st);
    return RoutineHandle(st);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& st) {
    // The running check keeps a coroutine from being resumed from inside its own step.
    if (!st || st->done || st->running || !st->handle)
        return;
    if (st->stopped) {
        Finish(*st);
        return;
    }
    // Steps nest when a routine starts or resumes another, so the outer one is put back
    // afterwards.
    RoutineState* previous = g_running;
    g_running = st.get();
    st->running = true;
    // Cleared before the step; an await inside it fills in the new wait.
    st->wait = {};
    st->handle.resume();
    st->running = false;
    g_running = previous;
    if (auto error = st->handle.promise().error) {
        Guarded([&] { return OwnerText(*st) + ": exception in routine"; },
                [&] { std::rethrow_exception(error); });
        Finish(*st);
    } else if (st->handle.done() || st->stopped) {
        // A routine stopped during its own step is destroyed only here, once it has suspended.
        Finish(*st);
    }
    // An outer routine waiting on this one goes on right away, within the same frame.
    if (st->done && !st->stopped) {
        auto parent = st->parent.lock();
        if (parent && !parent->done && !parent->running && parent->wait.kind == RoutineWait::Kind::Routine &&
            parent->wait.child == st && IsReady(*parent))
            Resume(parent);
    }
}

void RoutineScheduler::Finish(RoutineState& st) {
    if (st.done)
        return;
    // Set before the frame is destroyed, so a destructor in it that stops this routine again finds
    // nothing to do.
    st.done = true;
    // Copied first, because the child is still needed after the frame is gone and the wait is
    // cleared below.
    auto child = st.wait.child;
    if (st.handle) {
        auto h = std::exchange(st.handle, {});
        h.destroy();
    }
    // A routine this one was waiting on goes with it.
    if (child && !child->done && child->parent.lock().get() == &st)
        Stop(child);
    st.wait = {};
}

void RoutineScheduler::Stop(const std::shared_ptr<RoutineState>& st) {
    if (!st || st->done)
        return;
    st->stopped = true;
    if (auto child = st->wait.child; child && child->parent.lock() == st)
        Stop(child);
    // A running frame cannot be destroyed under its own feet; Resume finishes it after the step.
    if (!st->running)
        Finish(*st);
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Works on a copy, since destructors run by Stop may start routines and change the list.
    for (auto st : std::vector<std::shared_ptr<RoutineState>>(routines_))
        if (st->owner == &owner && !st->done)
            Stop(st);
}

void RoutineScheduler::StopEverything() {
    for (auto& st : routines_) {
        st->stopped = true;
        st->done = true;
        if (st->handle && !st->running) {
            auto h = std::exchange(st->handle, {});
            h.destroy();
        }
    }
    routines_.clear();
}

void RoutineScheduler::SetWait(RoutineState& st, RoutineWait wait) {
    Engine& e = Engine::Current();
    st.waitFrame = e.FrameNumber();
    // An infinite or NaN duration becomes 0, so such a wait ends in the next frame.
    double seconds = std::isfinite(wait.seconds) ? wait.seconds : 0.0;
    // The deadline is absolute: 0.5 seconds requested at time 10 gives 10.5.
    if (wait.kind == RoutineWait::Kind::Seconds)
        st.waitUntil = e.Clock().Time() + seconds;
    if (wait.kind == RoutineWait::Kind::SecondsRealtime)
        st.waitUntil = e.Clock().Realtime() + seconds;
    // The first routine to wait on a parentless child adopts it, so stopping the waiter stops the
    // child as well. Later waiters only poll its done flag.
    if (wait.kind == RoutineWait::Kind::Routine && wait.child && !wait.child->parent.lock())
        wait.child->parent = st.self;
    st.wait = std::move(wait);
}

bool RoutineScheduler::IsReady(const RoutineState& st) const {
    Engine& e = Engine::Current();
    if (e.FrameNumber() <= st.waitFrame)
        return false;  // every wait yields at least one frame
    switch (st.wait.kind) {
        case RoutineWait::Kind::None:
            return false;
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Seconds:
            // The tolerance accepts a clock that falls a hair short of the deadline through
            // rounding.
            return e.Clock().Time() + kTimeEpsilon >= st.waitUntil;
        case RoutineWait::Kind::SecondsRealtime:
            return e.Clock().Realtime() + kTimeEpsilon >= st.waitUntil;
        // ResumeEndOfFrame handles these without asking IsReady, so they can resume in the frame
        // where the wait began.
        case RoutineWait::Kind::EndOfFrame:
            return false;
        case RoutineWait::Kind::Routine:
            return !st.wait.child || st.wait.child->done;
        case RoutineWait::Kind::Until:
            if (!st.wait.predicate)
                return true;
            {
                bool holds =
                    true;  // on an exception: resume rather than hang; the routine decides what comes next
                Guarded([&] { return OwnerText(st) + ": exception in wait condition"; },
                        [&] { holds = st.wait.predicate(); });
                return holds;
            }
    }
    return false;
}

void RoutineScheduler::Prune() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

void RoutineScheduler::ResumeReady() {
    Prune();
    // The copy leaves routines started during this pass for a later one and keeps the iteration
    // valid when the list grows. Readiness is checked just before each resume, so a parent already
    // continued by its child does not run twice.
    for (auto st : std::vector<std::shared_ptr<RoutineState>>(routines_))
        if (!st->done && !st->running && IsReady(*st))
            Resume(st);
}

void RoutineScheduler::ResumeEndOfFrame() {
    // Collected first, so a routine that waits for the end of the frame again is not resumed twice
    // in this pass.
    std::vector<std::shared_ptr<RoutineState>> waiting;
    for (auto& st : routines_)
        if (!st->done && !st->running && st->wait.kind == RoutineWait::Kind::EndOfFrame)
            waiting.push_back(st);
    for (auto& st : waiting)
        if (!st->done && st->wait.kind == RoutineWait::Kind::EndOfFrame)
            Resume(st);
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    // Ended routines stay listed until the next Prune and must be skipped; suspended ones count as
    // running.
    for (auto& st : routines_)
        if (!st->done)
            ++n;
    return n;
}

// ---- handles and awaiters ---------------------------------------------------------------------------

bool RoutineHandle::IsRunning() const {
    return state_ && !state_->done;
}

Component* RoutineHandle::Owner() const {
    if (!state_ || !state_->owner || !Object::Resolve(state_->ownerId))
        return nullptr;
    return state_->owner;
}

void RoutineHandle::Stop() {
    Engine::Current().Routines().Stop(state_);
}

RoutineHandle RoutineHandle::Current() {
    if (!g_running)
        return {};
    return RoutineHandle(g_running->self.lock());
}

void RoutineSuspend::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    if (RoutineState* st = h.promise().state)
        Engine::Current().Routines().SetWait(*st, std::move(wait));
}

RoutineNestedStart::~RoutineNestedStart() {
    // Still set only if the coroutine was never handed over to await_suspend.
    if (inner)
        inner.destroy();
}

void RoutineNestedStart::await_suspend(std::coroutine_handle<RoutinePromise> h) {
    RoutineState* st = h.promise().state;
    auto handle = std::exchange(inner, {});
    if (!handle)
        return;
    if (!st || st->stopped || !st->owner) {
        handle.destroy();
        return;
    }
    RoutineScheduler& scheduler = Engine::Current().Routines();
    auto child = scheduler.Create(*st->owner, handle);
    child->parent = st->self;
    RoutineWait wait = RoutineWait::Of(RoutineWait::Kind::Routine);
    wait.child = child;
    // The wait is recorded before the child's first step, so if that step stops the outer routine,
    // Stop can reach the child through it.
    scheduler.SetWait(*st, std::move(wait));
    scheduler.Resume(child);
}

}  // namespace Platform
