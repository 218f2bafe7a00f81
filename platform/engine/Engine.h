#pragma once
// One engine instance: the frame loop and the parts it drives, each with one job:
//   FrameClock        frame count, scaled and unscaled time, fixed steps
//   InputFrame        what was fed, and this frame's keys, touches, axes and mouse
//   ApplicationState  data folder, version, language, device id, frame-rate cap, quit, preferences
//   ObjectLifecycle   every object, and its components' notifications
//   DestroyQueue      destroys requested during the frame, and the memory of freed objects
//   SceneRegistry     scene builders, loaded scenes, asynchronous loads and unloads
//   TemplateRegistry  object templates by address
//   RoutineScheduler  the coroutine routines of components
//   RenderEvents      the render notifications
// plus the main-thread queue and the engine-local state of the layers above (EngineLocal.h). The
// facades the game uses (Time, Input, Application, SceneManager, Templates, GameObject, ...) reach these
// through Engine::Current(). The app makes one engine; each test makes its own with EngineScope, so
// nothing leaks between tests.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/engine/ApplicationState.h"
#include "platform/engine/DestroyQueue.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/Event.h"
#include "platform/engine/FrameClock.h"
#include "platform/engine/InputFrame.h"
#include "platform/engine/ObjectLifecycle.h"
#include "platform/engine/RenderEvents.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/SceneRegistry.h"
#include "platform/engine/TemplateRegistry.h"

namespace Platform {

class MainThreadQueue;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine in use: the one running a frame, else the innermost EngineScope, else one made on first
    // use for the process.
    static Engine& Current();

    // Manual clock: one frame that advances time by deltaSeconds (negative or NaN counts as 0).
    void Step(double deltaSeconds);
    void StepFrames(int frames, double deltaSeconds);
    // Steps until pred() holds after a frame or maxFrames have run; returns whether pred() held.
    bool StepUntil(const std::function<bool()>& pred, double deltaSeconds, int maxFrames);

    // Real clock: runs frames at Application::targetFrameRate until Quit, until *stop becomes true, or
    // until maxFrames frames have run (maxFrames < 0: no limit). Returns the number of frames run.
    std::int64_t Run(const std::atomic<bool>* stop = nullptr, std::int64_t maxFrames = -1);

    // Destroys every object with its disable and destroy notifications (the app calls this on quit;
    // the destructor frees silently).
    void Shutdown();

    // Frame number of the frame being run (or last run); 0 before the first frame.
    std::uint64_t FrameNumber() const { return clock_.Frame(); }

    // Named places in the frame for services that run once a frame: the input feed (step 1, right before
    // the frame takes what was fed, so a window's events count in the very frame that reads them), fixed
    // steps (step 3, once per step with the fixed delta), pointer events (before the updates, step 4),
    // tweens (after the routines, step 5) and layout (right before the render notifications, step 7).
    Event<>& OnInputFeed() { return inputFeed_; }
    Event<float>& OnFixedStep() { return fixedStep_; }
    // Raised after each fixed step's subscribers, so physics sees where they moved things.
    Event<float>& OnPhysicsStep() { return physicsStep_; }
    Event<>& OnPointerEvents() { return pointerEvents_; }
    Event<>& OnTweens() { return tweens_; }
    Event<>& OnLayout() { return layout_; }

    // The parts.
    FrameClock& Clock() { return clock_; }
    InputFrame& Inputs() { return input_; }
    ApplicationState& App() { return app_; }
    ObjectLifecycle& Objects() { return objects_; }
    DestroyQueue& Destroys() { return destroys_; }
    SceneRegistry& Scenes() { return scenes_; }
    TemplateRegistry& TemplateBuilders() { return templates_; }
    RoutineScheduler& Routines() { return routines_; }
    RenderEvents& Render() { return render_; }
    // Callbacks posted to the main thread, run at step 2, and the poll event raised right after them.
    const std::shared_ptr<MainThreadQueue>& MainQueue() const { return mainQueue_; }
    Event<>& Poll() { return poll_; }
    // State that belongs to this engine run (see EngineLocal.h).
    LocalState& Locals() { return locals_; }

private:
    // Declared in the order they are made: each part is built on those above it.
    FrameClock clock_;
    InputFrame input_;
    ApplicationState app_;
    RoutineScheduler routines_;
    ObjectLifecycle objects_{routines_};
    DestroyQueue destroys_{objects_, routines_};
    SceneRegistry scenes_{objects_, destroys_};
    TemplateRegistry templates_;
    RenderEvents render_;
    std::shared_ptr<MainThreadQueue> mainQueue_;
    Event<> poll_;
    Event<float> fixedStep_, physicsStep_;
    Event<> inputFeed_, pointerEvents_, tweens_, layout_;
    LocalState locals_;
};

// Makes a fresh engine current for its lifetime (tests), restoring the previous one afterwards.
class EngineScope {
public:
    EngineScope();
    ~EngineScope();
    EngineScope(const EngineScope&) = delete;
    EngineScope& operator=(const EngineScope&) = delete;
    Engine& operator*() { return *engine_; }
    Engine* operator->() { return engine_.get(); }

private:
    std::unique_ptr<Engine> engine_;
    Engine* previous_ = nullptr;
};

}  // namespace Platform
