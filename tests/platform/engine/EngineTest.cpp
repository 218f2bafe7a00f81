/*
 * Checks what Engine::Step does in one frame and how the clock, fixed steps, posted work, cameras
 * and shutdown behave around it. The fixture owns a journal and a running engine; tests attach
 * Recorder components and event subscribers, step the engine and compare what was recorded.
 * Because a frame runs its phases in a fixed order, many checks compare the whole sequence rather
 * than single entries.
 */
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/RenderPipeline.h"
#include "platform/engine/Time.h"
#include "tests/platform/engine/Recorder.h"
#include "tests/support/Frames.h"

using namespace Platform;
using EngineTest::Journal;
using EngineTest::Recorder;

namespace {

using TestSupport::kFrame;

// The journal is declared first and so destroyed last, which lets components record into it while
// the engine is torn down.
class EngineTest : public ::testing::Test {
protected:
    Journal journal;
    EngineScope engine;
};

TEST_F(EngineTest, OneFrameRunsItsStepsInOrder) {
    auto& obj = GameObject::Create("obj");
    auto& r = obj.AddComponent<Recorder>(journal, "c");
    obj.AddComponent<Camera>();
    journal.Take();
    // The tokens are kept in named variables because a subscription ends when its token is
    // destroyed.
    Subscription poll = MainThread::OnPoll().Subscribe([&] { journal.Add("poll"); });
    Subscription fixed = engine->OnFixedStep().Subscribe([&](float) { journal.Add("fixed"); });
    Subscription bf = RenderPipeline::BeginFrameRendering().Subscribe([&] { journal.Add("beginFrame"); });
    Subscription bc =
        RenderPipeline::BeginCameraRendering().Subscribe([&](Camera&) { journal.Add("beginCamera"); });
    Subscription ec =
        RenderPipeline::EndCameraRendering().Subscribe([&](Camera&) { journal.Add("endCamera"); });
    Subscription ef = RenderPipeline::EndFrameRendering().Subscribe([&] { journal.Add("endFrame"); });
    MainThread::Post([&] { journal.Add("posted"); });
    // The journal is passed as a parameter, not captured. The lambda object is gone once this
    // statement ends, while the suspended coroutine lives on in its own frame; a capture would
    // dangle when it resumes.
    r.StartCoroutine([](Journal& j) -> Routine {
        co_await NextFrame{};
        j.Add("routine");
        co_await WaitForEndOfFrame{};
        j.Add("endOfFrame");
    }(journal));
    // Destroys the object in the middle of the frame. LateUpdate, the camera notifications and the
    // coroutine still run, and OnDisable and OnDestroy come last.
    r.onUpdate = [&](Recorder&) { Destroy(obj); };
    // With the fixed step equal to the frame time, exactly one fixed step falls into the frame.
    Time::SetFixedDeltaTime(static_cast<float>(kFrame));
    engine->Step(kFrame);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"posted", "poll", "fixed", "c:Start", "c:Update", "routine",
                                        "c:LateUpdate", "beginFrame", "beginCamera", "endCamera", "endFrame",
                                        "endOfFrame", "c:OnDisable", "c:OnDestroy"}));
}

TEST_F(EngineTest, FixedStepsFollowTheFixedTimeStep) {
    struct Case {
        float fixed;
        double frame;
        std::vector<int> perFrame;  // fixed steps in each of the frames
    };
    // Time left over is carried into the next frame. For 0.02 at 1/30: 0.0333 gives 1 step and
    // leaves 0.0133; 0.0467 gives 2 and leaves 0.0067; 0.04 gives 2 and leaves nothing, so the
    // pattern 1, 2, 2 repeats. In the last row 10 seconds are cut to 1/3, and 0.333 / 0.01 gives
    // 33.
    const std::vector<Case> cases = {
        {0.02f, 1.0 / 30.0, {1, 2, 2, 1, 2, 2}},
        {1.0f / 30.0f, 1.0 / 30.0, {1, 1, 1}},
        {0.1f, 1.0 / 30.0, {0, 0, 1, 0, 0, 1}},
        {0.02f, 0.0, {0, 0}},
        {0.01f, 10.0, {33}},  // one long frame advances game time by at most a third of a second
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.fixed) + " per fixed step, frames of " + std::to_string(c.frame));
        EngineScope scope;
        Time::SetFixedDeltaTime(c.fixed);
        int steps = 0;
        auto sub = scope->OnFixedStep().Subscribe([&](float dt) {
            EXPECT_FLOAT_EQ(dt, c.fixed);
            ++steps;
        });
        std::vector<int> got;
        for (std::size_t i = 0; i < c.perFrame.size(); ++i) {
            steps = 0;
            scope->Step(c.frame);
            got.push_back(steps);
        }
        EXPECT_EQ(got, c.perFrame);
    }
}

TEST_F(EngineTest, ClockAdvancesPerFrame) {
    engine->StepFrames(3, kFrame);
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_NEAR(Time::time(), 0.1f, 1e-6f);
    EXPECT_NEAR(Time::deltaTime(), kFrame, 1e-6);
    // Scaling affects only the game's own time: deltaTime is halved, while unscaledDeltaTime and
    // realtimeSinceStartup go on at the full rate, reaching four whole frames.
    Time::SetTimeScale(0.5f);
    engine->Step(kFrame);
    EXPECT_NEAR(Time::deltaTime(), kFrame / 2, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), kFrame, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 4 * kFrame, 1e-9);
    // Nonsense deltas count as zero rather than corrupting the clock.
    const float before = Time::time();
    engine->Step(-1.0);
    // NaN compares false with everything, so a test for negative values alone would let it
    // through, and once added it would turn the clock into NaN for good.
    engine->Step(std::nan(""));
    EXPECT_EQ(Time::time(), before);
    // A negative scale is refused and the earlier 0.5 stays.
    Time::SetTimeScale(-2.0f);
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(EngineTest, PostedFromAnotherThreadRunsInTheNextFrame) {
    bool ran = false;
    // Joining at once means the post has finished before ran is read, so the first check shows
    // that posting only queues the work.
    std::thread([&] { MainThread::Post([&] { ran = true; }); }).join();
    EXPECT_FALSE(ran);
    engine->Step(kFrame);
    EXPECT_TRUE(ran);
}

TEST_F(EngineTest, ComponentAddedDuringUpdateFirstUpdatesNextFrame) {
    auto& r = GameObject::Create("a").AddComponent<Recorder>(journal, "a");
    bool added = false;
    // The new component wakes inside AddComponent, but its Start and Update wait for the next
    // frame, and this frame's LateUpdate skips it too. The flag stops the hook from adding another
    // component in each later frame.
    r.onUpdate = [&](Recorder& self) {
        if (added)
            return;
        added = true;
        self.GetGameObject().AddComponent<Recorder>(journal, "b");
    };
    engine->Step(kFrame);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start", "a:Update",
                                                       "b:Awake", "b:OnEnable", "a:LateUpdate"}));
    journal.Take();
    engine->Step(kFrame);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"a:Update", "b:Start", "b:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(EngineTest, CamerasGetRenderNotificationsOnlyWhenEnabledAndActive) {
    auto& a = GameObject::Create("a").AddComponent<Camera>();
    auto& b = GameObject::Create("b").AddComponent<Camera>();
    auto& c = GameObject::Create("c").AddComponent<Camera>();
    a.depth = 5;
    b.SetEnabled(false);
    // The tag is what makes c the main camera; a was created earlier and is enabled too.
    c.GetGameObject().SetTag("MainCamera");
    std::vector<std::string> seen;
    auto sub = RenderPipeline::BeginCameraRendering().Subscribe(
        [&](Camera& cam) { seen.push_back(cam.GetGameObject().Name()); });
    engine->Step(kFrame);
    EXPECT_EQ(seen, (std::vector<std::string>{"c", "a"}));  // by depth
    EXPECT_EQ(Camera::main(), &c);
}

TEST_F(EngineTest, CameraViewDerivesFromItsTransformUntilSet) {
    auto& cam = GameObject::Create("cam").AddComponent<Camera>();
    cam.GetTransform().SetPosition({0, 0, -10});
    // A point 10 in front of the camera lies on the view's -z axis.
    glm::vec4 p = cam.WorldToCameraMatrix() * glm::vec4(0, 0, 0, 1);
    EXPECT_NEAR(p.z, -10.0f, 1e-5f);
    // Twos on the diagonal, which a view derived from position and rotation would not give, so the
    // comparison cannot pass by accident.
    glm::mat4 custom(2.0f);
    cam.SetWorldToCameraMatrix(custom);
    EXPECT_EQ(cam.WorldToCameraMatrix(), custom);
    cam.ResetWorldToCameraMatrix();
    EXPECT_NEAR((cam.WorldToCameraMatrix() * glm::vec4(0, 0, 0, 1)).z, -10.0f, 1e-5f);
    Camera::SetScreenSize({800, 600});
    cam.rect = {0.5f, 0, 0.5f, 1};
    // Half of the 800 pixels is 400, so the rectangle starts at x 400, is 400 wide and keeps the
    // full height of 600.
    EXPECT_EQ(cam.PixelRect(), (Rect{400, 0, 400, 600}));
}

TEST_F(EngineTest, ExceptionInAHookIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    auto& r = GameObject::Create("a").AddComponent<Recorder>(journal, "a");
    (void)r;
    auto sub = engine->OnFixedStep().Subscribe([](float) { throw std::runtime_error("motor"); });
    auto poll = MainThread::OnPoll().Subscribe([] { throw std::runtime_error("poller"); });
    // The frame has to be long enough for at least one fixed step, or the throwing subscriber
    // would not be called.
    engine->Step(0.05);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fixed step failed: motor"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "main-thread poll failed: poller"));
    // LateUpdate comes after both failed hooks, so finding it last shows that the rest of the
    // frame ran.
    EXPECT_EQ(journal.lines.back(), "a:LateUpdate");
}

TEST_F(EngineTest, ShutdownDestroysEverythingWithNotifications) {
    GameObject::Create("a").AddComponent<Recorder>(journal, "a");
    auto& keep = GameObject::Create("k");
    keep.AddComponent<Recorder>(journal, "k");
    // Keeps the object across scene loads, but not across Shutdown. It is even torn down before a,
    // which was created earlier.
    DontDestroyOnLoad(keep);
    journal.Take();
    engine->Shutdown();
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"k:OnDisable", "k:OnDestroy", "a:OnDisable", "a:OnDestroy"}));
    EXPECT_TRUE(GameObject::All().empty());
}

}  // namespace
