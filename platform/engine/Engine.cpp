#include "platform/engine/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <thread>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Preferences.h"

namespace Platform {
namespace {

Engine* g_current = nullptr;

// Comparisons of accumulated frame times against waits: 3 x (1/30) must reach 0.1.
constexpr double kTimeEpsilon = 1e-6;
constexpr int kMaxFixedStepsPerFrame = 50;
constexpr int kMaxDestroyPasses = 64;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " failed");
    }
}

}  // namespace

Engine::Engine() : mainQueue_(std::make_shared<MainThreadQueue>()) {
    persistentScene_ = NewScene("DontDestroyOnLoad");
    activeScene_ = NewScene("Untitled");
    realStart_ = SteadySeconds();
}

Engine::~Engine() {
    if (prefs_)
        prefs_->Save();
    routines_.StopEverything();
    // Free silently, children before parents, so no destructor sees a half-freed hierarchy.
    while (!objects_.empty())
        objects_.pop_back();
    EmptyGraveyard();
    locals_.Clear();
    mainQueue_->Clear();
    if (g_current == this)
        g_current = previous_;
}

LocalState& CurrentLocals() {
    return Engine::Current().Locals();
}

Engine& Engine::Current() {
    if (g_current)
        return *g_current;
    // Never destroyed: game code may run during static destruction.
    static Engine* fallback = new Engine();
    return *fallback;
}

// ---- objects ----------------------------------------------------------------------------------------

GameObject& Engine::NewObject(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject& go = *owned;
    if (parent) {
        go.transform_.parent_ = parent;
        parent->children_.push_back(&go.transform_);
    } else {
        std::uint64_t scene = buildingScene_ ? buildingScene_ : activeScene_;
        if (!FindScene(scene))
            scene = activeScene_ = NewScene("Untitled");
        go.sceneId_ = scene;
    }
    objects_.push_back(std::move(owned));
    if (Building())
        dirty_.push_back(go.Id());
    return go;
}

void Engine::Attach(GameObject& go, std::unique_ptr<Component> component) {
    component->gameObject_ = &go;
    go.components_.push_back(std::move(component));
    if (Building())
        dirty_.push_back(go.Id());
    else
        Sync(go);
}

void Engine::SetActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active)
        return;
    go.activeSelf_ = active;
    if (Building())
        MarkDirtyTree(go);
    else
        SyncTree(go);
}

void Engine::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled)
        return;
    c.enabled_ = enabled;
    if (!c.gameObject_)
        return;
    if (Building())
        dirty_.push_back(c.gameObject_->Id());
    else
        Sync(*c.gameObject_);
}

template <class F>
void Engine::Notify(Component& c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(c.TypeName() + " on '" + c.Name() + "': exception in " + what + ": " + e.what());
    } catch (...) {
        Log::Error(c.TypeName() + " on '" + c.Name() + "': exception in " + what);
    }
}

void Engine::Sync(GameObject& go) {
    Ref<GameObject> self(go);
    for (std::size_t i = 0; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        if (c->destroyNotified_)
            continue;
        if (!c->awoken_ && go.ActiveInHierarchy()) {
            c->awoken_ = true;
            Notify(*c, "Awake", [c] { c->Awake(); });
        }
        if (!self)
            return;
        const bool want = go.ActiveInHierarchy() && c->enabled_ && !c->destroyNotified_;
        if (want && !c->enableNotified_) {
            c->enableNotified_ = true;
            Notify(*c, "OnEnable", [c] { c->OnEnable(); });
        } else if (!want && c->enableNotified_) {
            c->enableNotified_ = false;
            Notify(*c, "OnDisable", [c] { c->OnDisable(); });
        }
        if (!self)
            return;
    }
    if (!go.ActiveInHierarchy())
        for (auto& c : go.components_)
            routines_.StopAll(*c);
}

void Engine::SyncTree(GameObject& go) {
    Ref<GameObject> self(go);
    Sync(go);
    if (!self)
        return;
    std::vector<Ref<GameObject>> children;
    for (Transform* t : go.transform_.children_)
        children.emplace_back(t->owner_);
    for (auto& child : children)
        if (GameObject* c = child.Get())
            SyncTree(*c);
}

void Engine::MarkDirtyTree(GameObject& go) {
    dirty_.push_back(go.Id());
    for (Transform* t : go.transform_.children_)
        MarkDirtyTree(*t->owner_);
}

void Engine::BeginBuild() {
    ++buildDepth_;
}

void Engine::EndBuild() {
    if (--buildDepth_ > 0)
        return;
    std::vector<ObjectId> list;
    list.swap(dirty_);
    std::sort(list.begin(), list.end(),
              [](const ObjectId& a, const ObjectId& b) { return a.Serial < b.Serial; });
    list.erase(std::unique(list.begin(), list.end()), list.end());
    for (const ObjectId& id : list)
        if (auto* go = static_cast<GameObject*>(Object::Resolve(id)))
            Sync(*go);
}

std::uint64_t Engine::SceneOf(const GameObject& go) const {
    const Transform* t = &go.transform_;
    while (t->parent_)
        t = t->parent_;
    return t->owner_->sceneId_;
}

std::vector<GameObject*> Engine::ObjectsInOrder() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const SceneState& s : scenes_)
        for (const auto& go : objects_)
            if (SceneOf(*go) == s.id)
                out.push_back(go.get());
    return out;
}

void Engine::RequestDestroy(ObjectId id, bool isComponent, float delay) {
    double at = time_;
    if (std::isfinite(delay) && delay > 0.0f)
        at += delay;
    destroys_.push_back({id, isComponent, at});
    if (at <= time_) {
        if (Object* o = Object::Resolve(id)) {
            if (isComponent)
                static_cast<Component*>(o)->destroyRequested_ = true;
            else
                static_cast<GameObject*>(o)->destroyRequested_ = true;
        }
    }
}

void Engine::RunDestroys() {
    for (int pass = 0; pass < kMaxDestroyPasses; ++pass) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& d : destroys_)
            (d.at <= time_ + kTimeEpsilon ? due : later).push_back(d);
        if (due.empty())
            return;
        destroys_.swap(later);
        for (auto& d : due) {
            Object* o = Object::Resolve(d.id);
            if (!o)
                continue;
            if (d.isComponent)
                DestroyComponentNow(*static_cast<Component*>(o));
            else
                DestroyObjectNow(*static_cast<GameObject*>(o));
        }
    }
    Log::Warning("Destroy requests keep coming during destruction; the rest wait for the next frame");
}

void Engine::DestroyObjectNow(GameObject& root) {
    std::vector<Ref<GameObject>> tree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->destroyRequested_ = true;
        tree.emplace_back(go);
        for (auto it = go->transform_.children_.rbegin(); it != go->transform_.children_.rend(); ++it)
            stack.push_back((*it)->owner_);
    }
    // Disable, then the destroy notification, then free.
    for (auto& ref : tree) {
        GameObject* go = ref.Get();
        if (!go)
            continue;
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            routines_.StopAll(*c);
            if (c->enableNotified_) {
                c->enableNotified_ = false;
                Notify(*c, "OnDisable", [c] { c->OnDisable(); });
            }
        }
    }
    for (auto& ref : tree) {
        GameObject* go = ref.Get();
        if (!go)
            continue;
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            routines_.StopAll(*c);  // a disable notification may have started one
            if (c->awoken_ && !c->destroyNotified_) {
                c->destroyNotified_ = true;
                Notify(*c, "OnDestroy", [c] { c->OnDestroy(); });
            }
        }
    }
    GameObject* r = tree.front().Get();
    if (!r)
        return;
    FreeObject(*r);
}

void Engine::FreeObject(GameObject& root) {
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
    std::vector<std::unique_ptr<GameObject>> freed;
    auto it =
        std::stable_partition(objects_.begin(), objects_.end(), [&](const std::unique_ptr<GameObject>& o) {
            return std::find(doomed.begin(), doomed.end(), o.get()) == doomed.end();
        });
    std::move(it, objects_.end(), std::back_inserter(freed));
    objects_.erase(it, objects_.end());
    for (auto& go : freed) {
        for (auto& c : go->components_) {
            routines_.StopAll(*c);
            c->Retire();
        }
        go->transform_.children_.clear();
        go->transform_.parent_ = nullptr;
        go->Retire();
        graveyard_.push_back(std::move(go));
    }
}

void Engine::EmptyGraveyard() {
    // Destructors may free more; loop until nothing is left.
    while (!graveyard_.empty() || !componentGraveyard_.empty()) {
        auto objects = std::move(graveyard_);
        auto components = std::move(componentGraveyard_);
        graveyard_.clear();
        componentGraveyard_.clear();
    }
}

void Engine::DestroyComponentNow(Component& c) {
    GameObject* go = c.gameObject_;
    routines_.StopAll(c);
    if (c.enableNotified_) {
        c.enableNotified_ = false;
        Notify(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    routines_.StopAll(c);
    if (c.awoken_ && !c.destroyNotified_) {
        c.destroyNotified_ = true;
        Notify(c, "OnDestroy", [&c] { c.OnDestroy(); });
    }
    if (!go)
        return;
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it == list.end())
        return;
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
    owned->Retire();
    componentGraveyard_.push_back(std::move(owned));
}

void Engine::Shutdown() {
    routines_.StopEverything();
    for (const SceneState& s : std::vector<SceneState>(scenes_))
        UnloadNow(s.id);
    if (prefs_)
        prefs_->Save();
    EmptyGraveyard();
}

// ---- scenes -----------------------------------------------------------------------------------------

Engine::SceneState* Engine::FindScene(std::uint64_t id) {
    for (auto& s : scenes_)
        if (s.id == id)
            return &s;
    return nullptr;
}

Engine::SceneState* Engine::FindSceneByName(const std::string& name) {
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
        if (it->name == name && it->id != persistentScene_)
            return &*it;
    return nullptr;
}

std::uint64_t Engine::NewScene(const std::string& name) {
    const std::uint64_t id = nextSceneId_++;
    scenes_.push_back({id, name});
    sceneNames_[id] = name;
    return id;
}

Scene Engine::Build(const std::string& name, LoadSceneMode mode) {
    auto entry = sceneRegistry_.find(name);
    if (entry == sceneRegistry_.end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
        return {};
    }
    if (mode == LoadSceneMode::Single) {
        for (const SceneState& s : std::vector<SceneState>(scenes_))
            if (s.id != persistentScene_)
                UnloadNow(s.id);
    }
    const std::uint64_t id = NewScene(name);
    if (mode == LoadSceneMode::Single || !FindScene(activeScene_))
        activeScene_ = id;
    const std::uint64_t previousBuilding = buildingScene_;
    buildingScene_ = id;
    BeginBuild();
    SceneBuilder builder = entry->second.builder;  // the builder may register scenes
    try {
        if (builder)
            builder(Scene(id));
    } catch (const std::exception& e) {
        Log::Error("Scene '" + name + "' builder failed: " + e.what());
    } catch (...) {
        Log::Error("Scene '" + name + "' builder failed");
    }
    buildingScene_ = previousBuilding;
    EndBuild();
    return Scene(id);
}

void Engine::UnloadNow(std::uint64_t sceneId) {
    if (!FindScene(sceneId))
        return;
    std::vector<Ref<GameObject>> roots;
    for (auto& go : objects_)
        if (!go->transform_.parent_ && go->sceneId_ == sceneId)
            roots.emplace_back(go.get());
    for (auto& r : roots)
        if (GameObject* go = r.Get())
            DestroyObjectNow(*go);
    // Objects parented into this scene by the notifications above are freed with it.
    for (;;) {
        GameObject* left = nullptr;
        for (auto& go : objects_)
            if (!go->transform_.parent_ && go->sceneId_ == sceneId)
                left = go.get();
        if (!left)
            break;
        DestroyObjectNow(*left);
    }
    std::erase_if(scenes_, [&](const SceneState& s) { return s.id == sceneId; });
    if (activeScene_ == sceneId) {
        activeScene_ = 0;
        for (auto& s : scenes_)
            if (s.id != persistentScene_) {
                activeScene_ = s.id;
                break;
            }
    }
}

AsyncOperationPtr Engine::QueueOp(SceneOp op) {
    op.op = std::make_shared<AsyncOperation>();
    AsyncOperationPtr result = op.op;
    sceneOps_.push_back(std::move(op));
    return result;
}

void Engine::RunSceneOps() {
    std::vector<SceneOp> ops;
    ops.swap(sceneOps_);  // operations queued while these run start next frame
    std::vector<SceneOp> keep;
    for (auto& op : ops) {
        switch (op.kind) {
            case SceneOp::Kind::Load:
                if (op.stage == 0) {
                    op.op->SetProgress(0.9f);
                    op.stage = 1;
                    keep.push_back(std::move(op));
                } else {
                    Scene s = Build(op.name, op.mode);
                    if (s.IsValid())
                        op.op->Finish();
                    else
                        op.op->Fail("scene '" + op.name + "' is not registered");
                }
                break;
            case SceneOp::Kind::Unload:
                UnloadNow(op.sceneId);
                op.op->Finish();
                break;
            case SceneOp::Kind::Unused:
                op.op->Finish();
                break;
        }
    }
    for (auto& op : keep)
        sceneOps_.insert(sceneOps_.begin(), std::move(op));
}

// ---- frame loop -------------------------------------------------------------------------------------

void Engine::AdvanceClock(double dt) {
    if (!(dt >= 0.0) || !std::isfinite(dt))
        dt = 0.0;
    ++frame_;
    unscaledDeltaTime_ = dt;
    unscaledTime_ += dt;
    deltaTime_ = std::min(dt, maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
    fixedAccumulator_ += deltaTime_;
    realtime_ = realClock_ ? SteadySeconds() - realStart_ : realtime_ + dt;

    frameInput_.held = feed_.held;
    frameInput_.touches = std::move(feed_.touches);
    feed_.touches.clear();
    frameInput_.axes = feed_.axes;
    frameInput_.mousePosition = feed_.mousePosition;
    frameInput_.mouseScrollDelta = feed_.mouseScrollDelta;
    feed_.mouseScrollDelta = {0.0f, 0.0f};
    keysDown_.clear();
    keysUp_.clear();
    for (KeyCode k : frameInput_.held)
        if (!previousHeld_.contains(k))
            keysDown_.insert(k);
    for (KeyCode k : previousHeld_)
        if (!frameInput_.held.contains(k))
            keysUp_.insert(k);
    previousHeld_ = frameInput_.held;
}

void Engine::RunFixedSteps() {
    int steps = 0;
    while (fixedAccumulator_ + kTimeEpsilon >= fixedDeltaTime_) {
        if (++steps > kMaxFixedStepsPerFrame) {
            fixedAccumulator_ = 0.0;  // too far behind: drop the rest rather than spiral
            break;
        }
        fixedAccumulator_ -= fixedDeltaTime_;
        Guarded("fixed step", [&] { fixedStep_.Raise(static_cast<float>(fixedDeltaTime_)); });
    }
    if (fixedAccumulator_ < 0.0)
        fixedAccumulator_ = 0.0;
}

void Engine::RunUpdates() {
    std::vector<Ref<GameObject>> order;
    for (GameObject* go : ObjectsInOrder())
        order.emplace_back(go);
    // Components added during this step first update next frame.
    std::uint64_t newest = 0;
    for (auto& r : order)
        for (auto& c : r->components_)
            newest = std::max(newest, c->Serial());
    for (auto& ref : order) {
        for (std::size_t i = 0;; ++i) {
            GameObject* go = ref.Get();
            if (!go || !go->ActiveInHierarchy() || i >= go->components_.size())
                break;
            Component* c = go->components_[i].get();
            if (c->Serial() > newest || !c->enableNotified_ || c->destroyNotified_)
                continue;
            Ref<Component> cref(c);
            if (!c->started_) {
                c->started_ = true;
                Notify(*c, "Start", [c] { c->Start(); });
                if (!cref || !c->enableNotified_ || !c->gameObject_->ActiveInHierarchy())
                    continue;
            }
            Notify(*c, "Update", [c] { c->Update(); });
        }
    }
}

void Engine::RunLateUpdates() {
    std::vector<Ref<GameObject>> order;
    for (GameObject* go : ObjectsInOrder())
        order.emplace_back(go);
    for (auto& ref : order) {
        for (std::size_t i = 0;; ++i) {
            GameObject* go = ref.Get();
            if (!go || !go->ActiveInHierarchy() || i >= go->components_.size())
                break;
            Component* c = go->components_[i].get();
            if (!c->started_ || !c->enableNotified_ || c->destroyNotified_)
                continue;
            Notify(*c, "LateUpdate", [c] { c->LateUpdate(); });
        }
    }
}

void Engine::RunRender() {
    Guarded("render notification", [&] { beginFrame_.Raise(); });
    std::vector<Ref<Camera>> cameras;
    for (Camera* cam : Camera::allCameras())
        cameras.emplace_back(cam);
    for (auto& ref : cameras) {
        if (Camera* cam = ref.Get())
            Guarded("camera render notification", [&] { beginCamera_.Raise(*cam); });
        if (Camera* cam = ref.Get())
            Guarded("camera render notification", [&] { endCamera_.Raise(*cam); });
    }
    Guarded("render notification", [&] { endFrame_.Raise(); });
}

void Engine::Step(double deltaSeconds) {
    Engine* previous = g_current;
    g_current = this;  // a frame always runs against its own engine
    AdvanceClock(deltaSeconds);
    mainQueue_->RunPending();
    Guarded("main-thread poll", [&] { poll_.Raise(); });
    RunSceneOps();
    RunFixedSteps();
    Guarded("pointer events", [&] { pointerEvents_.Raise(); });
    RunUpdates();
    routines_.ResumeReady();
    Guarded("tweens", [&] { tweens_.Raise(); });
    RunLateUpdates();
    Guarded("layout", [&] { layout_.Raise(); });
    RunRender();
    routines_.ResumeEndOfFrame();
    RunDestroys();
    EmptyGraveyard();
    g_current = previous;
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
    realClock_ = true;
    std::int64_t frames = 0;
    auto last = clock::now();
    while (!quit_ && !(stop && stop->load()) && (maxFrames < 0 || frames < maxFrames)) {
        const auto frameStart = clock::now();
        const double dt = frames == 0 ? 0.0 : std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        Step(dt);
        ++frames;
        if (targetFrameRate_ > 0) {
            const auto next = frameStart + std::chrono::duration_cast<clock::duration>(
                                               std::chrono::duration<double>(1.0 / targetFrameRate_));
            std::this_thread::sleep_until(next);
        }
    }
    realClock_ = false;
    return frames;
}

// ---- scope ------------------------------------------------------------------------------------------

EngineScope::EngineScope() : engine_(std::make_unique<Engine>()) {
    engine_->previous_ = g_current;
    g_current = engine_.get();
}

EngineScope::~EngineScope() {
    Engine* previous = engine_->previous_;
    engine_.reset();
    g_current = previous;
}

}  // namespace Platform
