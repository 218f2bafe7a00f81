#pragma once
// Keeps the routines of one engine and resumes them in start order (engine-internal; game code uses
// Component::StartCoroutine and RoutineHandle).
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace Platform {

struct RoutineState {
    std::coroutine_handle<RoutinePromise> handle;
    Component* owner = nullptr;
    ObjectId ownerId;
    std::uint64_t order = 0;
    RoutineWait wait;
    std::uint64_t waitFrame = 0;  // frame in which the wait began: never resumed in that frame's step 5
    double waitUntil = 0.0;       // Seconds: game time, SecondsRealtime: real time
    bool running = false;
    bool stopped = false;
    bool done = false;
    std::weak_ptr<RoutineState> parent;
    std::weak_ptr<RoutineState> self;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Registers the routine (its handle exists from here on) and runs its first step.
    RoutineHandle Start(Component& owner, std::coroutine_handle<RoutinePromise> handle);
    // Registers without running; Resume runs the first step.
    std::shared_ptr<RoutineState> Create(Component& owner, std::coroutine_handle<RoutinePromise> handle);
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Stop(const std::shared_ptr<RoutineState>& state);
    void StopAll(const Component& owner);
    void StopEverything();

    // Step 5: every routine whose wait is over, in start order.
    void ResumeReady();
    // Step 8: routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    void SetWait(RoutineState& state, RoutineWait wait);
    std::size_t RunningCount() const;
    static RoutineState* Running();

private:
    bool IsReady(const RoutineState& state) const;
    void Finish(RoutineState& state);
    void Prune();

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::uint64_t nextOrder_ = 1;
};

}  // namespace Platform
