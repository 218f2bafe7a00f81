#pragma once
// One engine instance: objects, scenes, templates, routines, clock, input, application state and the
// frame loop. The app makes one; each test makes its own with EngineScope so nothing leaks between tests.
//
// One frame (Step):
//   1 clock and input   2 main-thread callbacks, MainThread::OnPoll, scene operations
//   3 fixed steps       4 Start/Update   5 routines   6 LateUpdate   7 render notifications
//   8 end-of-frame routines   9 deferred destroys
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/Event.h"
#include "platform/engine/Input.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"

namespace Platform {

class Camera;
class Component;
class GameObject;
class MainThreadQueue;
class Preferences;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine in use (the innermost EngineScope, else one made on first use for the process).
    static Engine& Current();

    // Manual clock: one frame that advances time by deltaSeconds (negative or NaN counts as 0).
    void Step(double deltaSeconds);
    void StepFrames(int frames, double deltaSeconds);
    // Steps until pred() holds after a frame or maxFrames have run; returns whether pred() held.
    bool StepUntil(const std::function<bool()>& pred, double deltaSeconds, int maxFrames);

    // Real clock: runs frames at Application::targetFrameRate until Quit, until *stop becomes true, or
    // until maxFrames frames have run (maxFrames < 0: no limit). Returns the number of frames run.
    std::int64_t Run(const std::atomic<bool>* stop = nullptr, std::int64_t maxFrames = -1);

    // Step 3 hooks, raised once per fixed step with the fixed delta.
    Event<float>& OnFixedStep() { return fixedStep_; }
    // Named places in the frame for platform services that run once a frame: pointer events go out
    // before the updates (step 4), tweens advance after the routines (step 5), layout is rebuilt right
    // before the render notifications (step 7).
    Event<>& OnPointerEvents() { return pointerEvents_; }
    Event<>& OnTweens() { return tweens_; }
    Event<>& OnLayout() { return layout_; }

    // Destroys every object with its disable and destroy notifications (the app calls this on quit;
    // the destructor frees silently).
    void Shutdown();

    // Frame number of the frame being run (or last run); 0 before the first frame.
    std::uint64_t FrameNumber() const { return frame_; }
    RoutineScheduler& Routines() { return routines_; }
    // Callbacks posted to the main thread, run at step 2, and the poll event raised right after them.
    const std::shared_ptr<MainThreadQueue>& MainQueue() const { return mainQueue_; }
    Event<>& Poll() { return poll_; }
    // State that belongs to this engine run (see EngineLocal.h).
    LocalState& Locals() { return locals_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Templates;
    friend class RoutineScheduler;
    friend class RenderPipeline;
    friend struct Time;
    friend class Input;
    friend class Application;
    friend class PlayerPrefs;
    friend class Camera;
    friend void Destroy(GameObject*, float);
    friend void Destroy(Component*, float);
    friend void DontDestroyOnLoad(GameObject&);

    struct SceneState {
        std::uint64_t id = 0;
        std::string name;
    };
    struct SceneEntry {
        SceneBuilder builder;
        bool remote = false;
    };
    struct SceneOp {
        enum class Kind { Load, Unload, Unused } kind = Kind::Load;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::uint64_t sceneId = 0;
        int stage = 0;
        AsyncOperationPtr op;
    };
    struct PendingDestroy {
        ObjectId id;
        bool isComponent = false;
        double at = 0.0;  // game time
    };

    // Objects.
    GameObject& NewObject(std::string name, Transform* parent);
    void Attach(GameObject& go, std::unique_ptr<Component> component);
    void SetActive(GameObject& go, bool active);
    void SetEnabled(Component& c, bool enabled);
    void Sync(GameObject& go);      // bring notifications in line with the object's state
    void SyncTree(GameObject& go);  // the object and everything below it
    void MarkDirtyTree(GameObject& go);
    bool Building() const { return buildDepth_ > 0; }
    void BeginBuild();
    void EndBuild();
    void RequestDestroy(ObjectId id, bool isComponent, float delay);
    void RunDestroys();
    void DestroyObjectNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void FreeObject(GameObject& go);
    std::uint64_t SceneOf(const GameObject& go) const;
    std::vector<GameObject*> ObjectsInOrder() const;

    // Guarded notification call: logs an escaping exception with the component's name.
    template <class F>
    void Notify(Component& c, const char* what, F&& f);

    // Scenes.
    SceneState* FindScene(std::uint64_t id);
    SceneState* FindSceneByName(const std::string& name);
    std::uint64_t NewScene(const std::string& name);
    Scene Build(const std::string& name, LoadSceneMode mode);
    void UnloadNow(std::uint64_t sceneId);
    void RunSceneOps();
    AsyncOperationPtr QueueOp(SceneOp op);

    // Frame steps.
    void AdvanceClock(double deltaSeconds);
    void RunFixedSteps();
    void RunUpdates();
    void RunLateUpdates();
    void RunRender();

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<SceneState> scenes_;                    // load order
    std::uint64_t persistentScene_ = 0;
    std::uint64_t activeScene_ = 0;
    std::uint64_t nextSceneId_ = 1;
    std::map<std::uint64_t, std::string>
        sceneNames_;                   // every scene ever loaded, for handles held after unload
    std::uint64_t buildingScene_ = 0;  // new root objects go here while a scene is built
    std::map<std::string, SceneEntry, std::less<>> sceneRegistry_;
    std::map<std::string, TemplateBuilder, std::less<>> templates_;
    std::vector<SceneOp> sceneOps_;
    std::shared_ptr<ISceneSource> sceneSource_;
    int buildDepth_ = 0;
    std::vector<ObjectId> dirty_;
    std::vector<PendingDestroy> destroys_;
    // Freed objects and components, kept in memory until no notification or routine step can still be
    // running on them (the end of the frame).
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    void EmptyGraveyard();

    RoutineScheduler routines_;
    std::shared_ptr<MainThreadQueue> mainQueue_;
    Event<> poll_;
    LocalState locals_;
    Event<float> fixedStep_;
    Event<> pointerEvents_, tweens_, layout_;
    Event<> beginFrame_, endFrame_;
    Event<Camera&> beginCamera_, endCamera_;

    // Clock.
    std::uint64_t frame_ = 0;
    double time_ = 0.0, deltaTime_ = 0.0, unscaledTime_ = 0.0, unscaledDeltaTime_ = 0.0;
    double realtime_ = 0.0;
    bool realClock_ = false;
    double realStart_ = 0.0;
    double timeScale_ = 1.0, fixedDeltaTime_ = 0.02, maximumDeltaTime_ = 1.0 / 3.0;
    double fixedAccumulator_ = 0.0;

    // Input.
    InputState feed_;
    InputState frameInput_;
    std::set<KeyCode> previousHeld_;
    std::set<KeyCode> keysDown_, keysUp_;

    // Application.
    std::string dataPath_;
    std::string version_;
    SystemLanguage language_ = SystemLanguage::Unknown;
    bool languageSet_ = false;
    std::string deviceId_;
    int targetFrameRate_ = -1;
    bool quit_ = false;
    UrlOpener opener_;
    std::unique_ptr<Preferences> prefs_;
    glm::ivec2 screenSize_{1920, 1080};

    Engine* previous_ = nullptr;
    friend class EngineScope;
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
};

}  // namespace Platform
