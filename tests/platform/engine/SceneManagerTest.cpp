/*
 * Checks how scenes are loaded, unloaded and ordered, how objects move between them, and how the
 * operations that report on this behave. The fixture registers named builders, and Load asks for
 * one and steps the engine until its operation is done. Accepted asynchronous requests do their
 * work during engine steps, so results are read after stepping, while BuildRegisteredScene builds
 * at once. The scene list, the active scene and the persistent scene belong to the current engine,
 * so each test starts from a fresh set.
 */
#include "platform/engine/SceneManager.h"

#include <gtest/gtest.h>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "tests/platform/engine/Recorder.h"
#include "tests/support/Frames.h"

using namespace Platform;
using EngineTest::Journal;
using EngineTest::Recorder;

namespace {

using TestSupport::kFrame;

// Keeps the order of the list it is given, so comparing its result checks the load order as well
// as the names.
std::vector<std::string> Names(const std::vector<Scene>& scenes) {
    std::vector<std::string> out;
    for (const Scene& s : scenes)
        out.push_back(s.Name());
    return out;
}

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"login", "menu", "room", "overlay", "settings"}) {
            // The builder runs later, during a load. It captures name by value, a pointer to a
            // string literal, which stays valid after the loop. Objects it creates join the scene
            // being built even while another is active: unloading "overlay" takes overlay-root
            // with it although "menu" was active throughout.
            SceneManager::Register(name, [this, name](Scene) {
                auto& root = GameObject::Create(std::string(name) + "-root");
                root.AddComponent<Recorder>(journal, name);
                GameObject::Create(std::string(name) + "-child", root.GetTransform());
            });
        }
    }
    // Loads and steps until done; returns the number of frames it took.
    int Load(const std::string& name, LoadSceneMode mode) {
        auto op = SceneManager::LoadSceneAsync(name, mode);
        int frames = 0;
        // The limit of ten frames turns a load that hangs into a failed expectation below.
        while (!op->IsDone() && frames < 10) {
            engine->Step(kFrame);
            ++frames;
        }
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return the frame count.
        EXPECT_TRUE(op->IsDone());
        EXPECT_FALSE(op->HasFailed());
        return frames;
    }

    // Declared before the engine and so destroyed after it, since recorders in the loaded scenes
    // hold a reference to it.
    Journal journal;
    EngineScope engine;
};

TEST_F(SceneManagerTest, SingleLoadReplacesTheBaseSceneButKeepsPersistentObjects) {
    Load("login", LoadSceneMode::Single);
    auto& keeper = GameObject::Create("keeper");
    keeper.AddComponent<Recorder>(journal, "keeper");
    DontDestroyOnLoad(keeper);
    // A Ref tests false once its object is gone, so it can be asked after the load; a plain
    // pointer to the login root would dangle by then.
    Ref<GameObject> keeperRef(keeper);
    Ref<GameObject> loginRoot(GameObject::Find("login-root"));
    ASSERT_TRUE(loginRoot);

    Load("menu", LoadSceneMode::Single);
    EXPECT_FALSE(loginRoot);
    EXPECT_EQ(GameObject::Find("login-child"), nullptr);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(keeperRef->GetScene(), SceneManager::PersistentScene());
    // The keeper lives on in the persistent scene, yet that scene is not listed among the loaded
    // ones.
    EXPECT_EQ(Names(SceneManager::LoadedScenes()), std::vector<std::string>{"menu"});
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "menu");
    EXPECT_NE(GameObject::Find("menu-root"), nullptr);
    // Objects created from now on land in the new active scene.
    EXPECT_EQ(GameObject::Create("later").GetScene().Name(), "menu");
}

TEST_F(SceneManagerTest, AdditiveOverlaysLoadAndUnloadByName) {
    Load("menu", LoadSceneMode::Single);
    Load("overlay", LoadSceneMode::Additive);
    Load("settings", LoadSceneMode::Additive);
    EXPECT_EQ(Names(SceneManager::LoadedScenes()), (std::vector<std::string>{"menu", "overlay", "settings"}));
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "menu");

    // Fetched while the scene is still loaded, to check afterwards what a handle kept across the
    // unload reports.
    Scene overlay = SceneManager::GetSceneByName("overlay");
    auto op = SceneManager::UnloadSceneAsync("overlay");
    // The request alone unloads nothing; the work is left to the next step.
    EXPECT_FALSE(op->IsDone());
    engine->Step(kFrame);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(overlay.IsLoaded());
    EXPECT_EQ(overlay.Name(), "overlay");  // a held scene still knows its name
    EXPECT_EQ(GameObject::Find("overlay-root"), nullptr);
    EXPECT_NE(GameObject::Find("settings-root"), nullptr);
    EXPECT_EQ(Names(SceneManager::LoadedScenes()), (std::vector<std::string>{"menu", "settings"}));
}

TEST_F(SceneManagerTest, LoadsAskedForInOneFrameFinishInThatOrder) {
    Load("menu", LoadSceneMode::Single);
    std::vector<std::string> finished;
    std::vector<Subscription> subs;
    for (const char* name : {"overlay", "settings", "room"}) {
        auto op = SceneManager::LoadSceneAsync(name, LoadSceneMode::Additive);
        // name is captured by value because the loop variable changes, and finished by reference
        // because the handlers run during the steps below.
        subs.push_back(
            op->Completed().Subscribe([&finished, name](AsyncOperation&) { finished.push_back(name); }));
    }
    // Two steps finish all three loads. The progress test shows that one load takes at least two
    // steps, so these advance side by side and do not queue for frames.
    engine->StepFrames(2, kFrame);
    EXPECT_EQ(finished, (std::vector<std::string>{"overlay", "settings", "room"}));
    EXPECT_EQ(Names(SceneManager::LoadedScenes()),
              (std::vector<std::string>{"menu", "overlay", "settings", "room"}));
}

TEST_F(SceneManagerTest, ProgressRisesAndReachesOneOnCompletion) {
    auto op = SceneManager::LoadSceneAsync("room", LoadSceneMode::Single);
    int completions = 0;
    float progressAtCompletion = 0.0f;
    auto sub = op->Completed().Subscribe([&](AsyncOperation& o) {
        ++completions;
        // Read inside the handler to check that progress is already 1 when completion is
        // announced.
        progressAtCompletion = o.Progress();
    });
    std::vector<float> progress{op->Progress()};
    while (!op->IsDone()) {
        engine->Step(kFrame);
        progress.push_back(op->Progress());
    }
    // One more step after completion would expose a handler that is called again.
    engine->Step(kFrame);
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.size(), 2u);  // at least one frame in between
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(progressAtCompletion, 1.0f);
}

TEST_F(SceneManagerTest, ActiveSceneFallsBackWhenUnloaded) {
    Load("menu", LoadSceneMode::Single);
    Load("overlay", LoadSceneMode::Additive);
    // The overlay must be active before it is unloaded, or the fallback to "menu" would prove
    // nothing.
    ASSERT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("overlay")));
    SceneManager::UnloadSceneAsync("overlay");
    engine->Step(kFrame);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "menu");
    // The overlay is unloaded by now, so making it active is refused and the active scene stays as
    // it was.
    EXPECT_FALSE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("overlay")));
}

// A request that cannot be carried out still returns an operation, already done and marked failed,
// so no step is needed before checking it.
TEST_F(SceneManagerTest, BadRequestsFailWithALogLine) {
    LogCapture log;
    struct Case {
        const char* name;
        std::function<AsyncOperationPtr()> request;
        LogLevel level;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"unknown scene", [] { return SceneManager::LoadSceneAsync("nowhere"); }, LogLevel::Error,
         "has not been registered"},
        {"unload of a scene not loaded", [] { return SceneManager::UnloadSceneAsync("room"); },
         LogLevel::Warning, "is not loaded"},
        {"unload of the persistent set",
         [] { return SceneManager::UnloadSceneAsync(SceneManager::PersistentScene()); }, LogLevel::Warning,
         "is not loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two of the cases expect the same text, so lines left over from one could satisfy the
        // next.
        log.Clear();
        auto op = c.request();
        ASSERT_TRUE(op);
        EXPECT_TRUE(op->IsDone());
        EXPECT_TRUE(op->HasFailed());
        EXPECT_TRUE(log.Contains(c.level, c.text));
    }
}

TEST_F(SceneManagerTest, UpdatesRunScenesInLoadOrderThenObjectsInCreationOrder) {
    Load("menu", LoadSceneMode::Single);
    Load("overlay", LoadSceneMode::Additive);
    // Created later, but in the first scene: updates before the overlay's objects.
    auto& late = GameObject::Create("late");
    late.AddComponent<Recorder>(journal, "late");
    journal.Take();
    engine->Step(kFrame);
    // The step also writes Start and LateUpdate lines; the Update lines alone carry the order in
    // question.
    std::vector<std::string> updates;
    for (auto& l : journal.lines)
        if (l.ends_with(":Update"))
            updates.push_back(l);
    EXPECT_EQ(updates, (std::vector<std::string>{"menu:Update", "late:Update", "overlay:Update"}));
}

TEST_F(SceneManagerTest, RoutineCanWaitForALoad) {
    struct Host : Component {};
    auto& keeper = GameObject::Create("keeper");
    // A routine stops with its owner, so the owner is moved out of reach of the Single load it is
    // about to wait for.
    DontDestroyOnLoad(keeper);
    auto& host = keeper.AddComponent<Host>();
    bool loaded = false;
    host.StartCoroutine([](bool& out) -> Routine {
        co_await SceneManager::LoadSceneAsync("room", LoadSceneMode::Single);
        // Looks for the root at the moment of resumption, to show that the scene's objects exist
        // before the waiting routine goes on.
        out = GameObject::Find("room-root") != nullptr;
    }(loaded));
    engine->StepFrames(4, kFrame);
    EXPECT_TRUE(loaded);
}

// Plays the part of a slow remote source: LoadScene notes the request and returns an unfinished
// operation, and nothing more happens until Deliver. It remembers one pending request, so a second
// LoadScene before Deliver replaces the first.
class FakeSource : public ISceneSource {
public:
    AsyncOperationPtr LoadScene(const std::string& name, LoadSceneMode mode) override {
        requests.push_back(name);
        pending = std::make_shared<AsyncOperation>();
        pendingName = name;
        pendingMode = mode;
        return pending;
    }
    // Needs an earlier LoadScene, since pending is null until then. The scene is built before the
    // operation finishes, so whoever reacts to completion finds the objects in place.
    void Deliver() {
        SceneManager::BuildRegisteredScene(pendingName, pendingMode);
        pending->Finish();
    }
    std::vector<std::string> requests;
    AsyncOperationPtr pending;
    std::string pendingName;
    LoadSceneMode pendingMode = LoadSceneMode::Single;
};

TEST_F(SceneManagerTest, RemoteScenesGoThroughTheSceneSource) {
    SceneManager::Register(
        "remote-room", [](Scene) { GameObject::Create("remote-root"); }, true);
    auto source = std::make_shared<FakeSource>();
    SceneManager::SetSceneSource(source);
    EXPECT_TRUE(SceneManager::IsRemote("remote-room"));

    auto local = SceneManager::LoadSceneAsync("menu", LoadSceneMode::Single);
    auto op = SceneManager::LoadSceneAsync("remote-room", LoadSceneMode::Additive);
    EXPECT_EQ(source->requests, std::vector<std::string>{"remote-room"});  // built-in scenes bypass it
    // Enough frames for the built-in scene to load, while the remote one stays pending for as long
    // as the source holds it back.
    engine->StepFrames(3, kFrame);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(GameObject::Find("remote-root"), nullptr);
    // Called between steps; the scene and its objects are there at once, with no further frame.
    source->Deliver();
    EXPECT_TRUE(op->IsDone());
    EXPECT_NE(GameObject::Find("remote-root"), nullptr);
    EXPECT_EQ(Names(SceneManager::LoadedScenes()), (std::vector<std::string>{"menu", "remote-room"}));
}

TEST_F(SceneManagerTest, BuilderFailureIsLoggedAndLeavesAnEmptyScene) {
    LogCapture log;
    SceneManager::Register("broken", [](Scene) { throw std::runtime_error("missing piece"); });
    // Load itself expects an operation that is done and has not failed, so a throwing builder
    // shows up in the log alone and the scene still counts as loaded.
    Load("broken", LoadSceneMode::Additive);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'broken' builder failed: missing piece"));
    EXPECT_TRUE(SceneManager::GetSceneByName("broken").IsLoaded());
}

}  // namespace

namespace {

TEST(AsyncOperationTest, CompletesOnceAndSurvivesAFailingSubscriber) {
    LogCapture log;
    AsyncOperation op;
    int calls = 0;
    auto good = op.Completed().Subscribe([&](AsyncOperation&) { ++calls; });
    auto bad = op.Completed().Subscribe([](AsyncOperation&) { throw std::runtime_error("handler"); });
    // The steps run in sequence on one operation, so each expected value depends on those before
    // it: 0.1 does not lower 0.3, NaN is ignored, and 7 is cut to 1.
    struct Step {
        float set;
        float expected;
    };
    const std::vector<Step> steps = {{0.3f, 0.3f}, {0.1f, 0.3f}, {std::nanf(""), 0.3f}, {7.0f, 1.0f}};
    for (const auto& s : steps) {
        op.SetProgress(s.set);
        EXPECT_EQ(op.Progress(), s.expected);
    }
    // Full progress does not complete the operation; that takes Finish.
    EXPECT_FALSE(op.IsDone());
    // The first call settles the outcome. The second Finish and the late Fail change nothing, so
    // the handler count stays at 1 and HasFailed stays false. The throwing handler is logged and
    // its exception does not come out of Finish.
    op.Finish();
    op.Finish();
    op.Fail("late");
    EXPECT_TRUE(op.IsDone());
    EXPECT_FALSE(op.HasFailed());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "operation completion handler failed: handler"));
}

}  // namespace

namespace {

// A component whose routine removes the scene it lives in, and so its own object, from inside a
// running step.
struct Loader : Component {
    int touched = 0;
    Routine SwapScenes(bool& continued, bool& resumedAgain) {
        co_await NextFrame{};
        // Unloads the scene this component lives in, while this step is still running on it.
        SceneManager::BuildRegisteredScene("next", LoadSceneMode::Single);
        // Writes to a member after the swap, which is valid because the component's memory is kept
        // until the running step suspends.
        ++touched;
        continued = true;
        co_await NextFrame{};
        resumedAgain = true;
    }
};

TEST(SceneManagerFreeTest, ComponentFreedDuringItsOwnRoutineStepStaysValidUntilTheStepEnds) {
    EngineScope engine;
    SceneManager::Register("first", [](Scene) { GameObject::Create("loader").AddComponent<Loader>(); });
    SceneManager::Register("next", [](Scene) { GameObject::Create("fresh"); });
    SceneManager::BuildRegisteredScene("first", LoadSceneMode::Single);
    Loader* loader = FindObjectOfType<Loader>();
    ASSERT_NE(loader, nullptr);
    // The raw pointer is used up to the start of the routine; after the swap the Ref is what tells
    // whether the component is gone.
    Ref<Loader> ref(loader);
    bool continued = false, resumedAgain = false;
    RoutineHandle h = loader->StartCoroutine(loader->SwapScenes(continued, resumedAgain));
    // Frame 1 swaps the scenes and finishes that step. The two further frames would show the
    // routine resuming although its owner was freed.
    engine->StepFrames(3, kFrame);
    EXPECT_TRUE(continued);
    EXPECT_FALSE(resumedAgain);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(h.IsDone());
    EXPECT_NE(GameObject::Find("fresh"), nullptr);
}

}  // namespace
