#include "platform/engine/Engine.h"

#include <chrono>
#include <thread>

#include "platform/engine/Guarded.h"
#include "platform/engine/MainThread.h"

namespace Platform {
namespace {

Engine* g_current = nullptr;

// Makes an engine current until the end of the scope.
class CurrentDuring {
public:
    explicit CurrentDuring(Engine* engine) : previous_(std::exchange(g_current, engine)) {}
    ~CurrentDuring() { g_current = previous_; }
    CurrentDuring(const CurrentDuring&) = delete;
    CurrentDuring& operator=(const CurrentDuring&) = delete;

private:
    Engine* previous_;
};

}  // namespace

Engine::Engine() : mainQueue_(std::make_shared<MainThreadQueue>()) {}

Engine::~Engine() {
    app_.SavePreferences();
    routines_.StopEverything();
    objects_.FreeAllSilently();
    destroys_.EmptyGraveyard();
    locals_.Clear();
    mainQueue_->Clear();
    if (g_current == this)
        g_current = nullptr;
}

Engine& Engine::Current() {
    if (g_current)
        return *g_current;
    // Never destroyed: game code may run during static destruction.
    static Engine* fallback = new Engine();
    return *fallback;
}

LocalState& CurrentLocals() {
    return Engine::Current().Locals();
}

void Engine::Step(double deltaSeconds) {
    CurrentDuring current(this);  // a frame always runs against its own engine
    // 1. Clock and input.
    clock_.Advance(deltaSeconds);
    Guarded("input feed failed", [&] { inputFeed_.Raise(); });
    input_.Advance();
    // 2. Main-thread callbacks, the poll, scene operations.
    mainQueue_->RunPending();
    Guarded("main-thread poll failed", [&] { poll_.Raise(); });
    scenes_.RunOperations();
    // 3. Fixed steps.
    while (clock_.TakeFixedStep()) {
        const auto fixedDelta = static_cast<float>(clock_.FixedDeltaTime());
        Guarded("fixed step failed", [&] { fixedStep_.Raise(fixedDelta); });
        Guarded("physics step failed", [&] { physicsStep_.Raise(fixedDelta); });
    }
    // 4. Pointer events, then first-frame and per-frame updates.
    Guarded("pointer events failed", [&] { pointerEvents_.Raise(); });
    objects_.Update(scenes_.UpdateOrder());
    // 5. Routines whose wait is over, then tweens.
    routines_.ResumeReady();
    Guarded("tweens failed", [&] { tweens_.Raise(); });
    // 6. Late-frame updates.
    objects_.LateUpdate(scenes_.UpdateOrder());
    // 7. Layout, then the render notifications.
    Guarded("layout failed", [&] { layout_.Raise(); });
    render_.Raise();
    // 8. Routines waiting for the end of the frame.
    routines_.ResumeEndOfFrame();
    // 9. Destroys requested during the frame; freed memory goes last.
    destroys_.RunDue(clock_.Time());
    destroys_.EmptyGraveyard();
}

void Engine::StepFrames(int frames, double deltaSeconds) {
    for (int i = 0; i < frames; ++i)
        Step(deltaSeconds);
}

bool Engine::StepUntil(const std::function<bool()>& pred, double deltaSeconds, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Step(deltaSeconds);
        if (pred())
            return true;
    }
    return pred();
}

std::int64_t Engine::Run(const std::atomic<bool>* stop, std::int64_t maxFrames) {
    using clock = std::chrono::steady_clock;
    clock_.UseRealClock(true);
    std::int64_t frames = 0;
    auto last = clock::now();
    while (!app_.quitRequested && !(stop && stop->load()) && (maxFrames < 0 || frames < maxFrames)) {
        const auto frameStart = clock::now();
        const double dt = frames == 0 ? 0.0 : std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        Step(dt);
        ++frames;
        if (app_.targetFrameRate > 0) {
            const auto next = frameStart + std::chrono::duration_cast<clock::duration>(
                                               std::chrono::duration<double>(1.0 / app_.targetFrameRate));
            std::this_thread::sleep_until(next);
        }
    }
    clock_.UseRealClock(false);
    return frames;
}

void Engine::Shutdown() {
    CurrentDuring current(this);
    routines_.StopEverything();
    scenes_.UnloadAll();
    app_.SavePreferences();
    destroys_.EmptyGraveyard();
}

EngineScope::EngineScope()
    : engine_(std::make_unique<Engine>()), previous_(std::exchange(g_current, engine_.get())) {}

EngineScope::~EngineScope() {
    engine_.reset();
    g_current = previous_;
}

}  // namespace Platform
