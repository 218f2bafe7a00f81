/*
 * Pins down when components receive their lifecycle notifications as objects are created,
 * activated, disabled, destroyed and loaded with scenes. Each row of a table drives a new engine
 * while Recorder components write into a Journal, and the whole journal is then compared with the
 * expected lines. Separate tests cover a component that throws from Update and the type name a
 * component has by default.
 */
#include "platform/engine/Component.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "tests/platform/engine/Recorder.h"
#include "tests/support/Frames.h"

using namespace Platform;
using EngineTest::Journal;
using EngineTest::Recorder;

namespace {

using TestSupport::kFrame;

// The expected lines are what the journal holds when run returns. A row that calls Take leaves its
// setup out of the comparison, and a "--" line splits what happened before a step from what
// happened after it.
struct LifecycleCase {
    const char* name;
    std::function<void(Engine&, Journal&)> run;
    std::vector<std::string> expected;
};

const std::vector<LifecycleCase> kLifecycle = {
    {"added to an active object: wake and enable at once, start right before the first update",
     [](Engine& e, Journal& j) {
         GameObject::Create("a").AddComponent<Recorder>(j, "a");
         j.Add("--");
         e.Step(kFrame);
         e.Step(kFrame);
     },
     {"a:Awake", "a:OnEnable", "--", "a:Start", "a:Update", "a:LateUpdate", "a:Update", "a:LateUpdate"}},
    {"added to an inactive object: nothing until it is activated",
     [](Engine& e, Journal& j) {
         auto& go = GameObject::Create("a");
         // Has to come before AddComponent: on an active object the component would wake inside
         // that call.
         go.SetActive(false);
         go.AddComponent<Recorder>(j, "a");
         e.Step(kFrame);
         j.Add("--");
         go.SetActive(true);
     },
     {"--", "a:Awake", "a:OnEnable"}},
    {"deactivating a parent disables the children's components; activating enables them, no second wake",
     [](Engine& e, Journal& j) {
         auto& parent = GameObject::Create("p");
         auto& child = GameObject::Create("c", parent.GetTransform());
         child.AddComponent<Recorder>(j, "c");
         e.Step(kFrame);
         // Drops the wake, start and first update, so the expected list begins with the
         // deactivation.
         j.Take();
         parent.SetActive(false);
         e.Step(kFrame);  // no updates while inactive
         parent.SetActive(true);
         e.Step(kFrame);
     },
     {"c:OnDisable", "c:OnEnable", "c:Update", "c:LateUpdate"}},
    {"a child inactive by itself stays asleep when its parent is activated",
     [](Engine&, Journal& j) {
         auto& parent = GameObject::Create("p");
         parent.SetActive(false);
         auto& child = GameObject::Create("c", parent.GetTransform());
         // The child has its own inactive state besides its parent's. Activating the parent clears
         // only one of the two, so nothing is recorded until the child is activated as well.
         child.SetActive(false);
         child.AddComponent<Recorder>(j, "c");
         parent.SetActive(true);
         j.Add("--");
         child.SetActive(true);
     },
     {"--", "c:Awake", "c:OnEnable"}},
    {"disabling a component: disable, no updates, enable again; start waits until it first updates",
     [](Engine& e, Journal& j) {
         auto& r = GameObject::Create("a").AddComponent<Recorder>(j, "a");
         // Disabled before its first frame, so the following step records nothing and Start is
         // still due. It comes in the second step, after the second OnEnable.
         r.SetEnabled(false);
         e.Step(kFrame);
         r.SetEnabled(true);
         e.Step(kFrame);
     },
     {"a:Awake", "a:OnEnable", "a:OnDisable", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}},
    {"destroying during an update: the target still updates this frame, then disable and destroy",
     [](Engine& e, Journal& j) {
         auto& a = GameObject::Create("a").AddComponent<Recorder>(j, "a");
         auto& bObj = GameObject::Create("b");
         bObj.AddComponent<Recorder>(j, "b");
         e.Step(kFrame);
         j.Take();
         // The callback runs again in the second frame, after b's object has been destroyed, so it
         // holds a Ref; a plain reference would dangle by then.
         Ref<GameObject> b(bObj);
         a.onUpdate = [b](Recorder&) { Destroy(b.Get()); };
         e.Step(kFrame);
         e.Step(kFrame);
     },
     {"a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "b:OnDisable", "b:OnDestroy", "a:Update",
      "a:LateUpdate"}},
    {"destroying a component alone leaves its object and siblings",
     [](Engine& e, Journal& j) {
         auto& go = GameObject::Create("a");
         auto& r1 = go.AddComponent<Recorder>(j, "r1");
         go.AddComponent<Recorder>(j, "r2");
         j.Take();
         // No frame has run yet. Destruction waits for the end of the step, so r1 still gets its
         // Start, Update and LateUpdate before it goes.
         Destroy(&r1);
         e.Step(kFrame);
     },
     {"r1:Start", "r1:Update", "r2:Start", "r2:Update", "r1:LateUpdate", "r2:LateUpdate", "r1:OnDisable",
      "r1:OnDestroy"}},
    {"a component never woken gets no destroy notification",
     [](Engine& e, Journal& j) {
         auto& go = GameObject::Create("a");
         go.SetActive(false);
         go.AddComponent<Recorder>(j, "a");
         // The object was never active, so Awake never ran, and OnDisable and OnDestroy are
         // withheld with it.
         Destroy(go);
         e.Step(kFrame);
     },
     {}},
    {"unloading a scene disables and destroys its components",
     [](Engine& e, Journal& j) {
         SceneManager::Register("s", [&j](Scene) { GameObject::Create("a").AddComponent<Recorder>(j, "a"); });
         SceneManager::LoadSceneAsync("s", LoadSceneMode::Additive);
         e.StepFrames(2, kFrame);
         j.Take();
         SceneManager::UnloadSceneAsync("s");
         e.Step(kFrame);
     },
     {"a:OnDisable", "a:OnDestroy"}},
    {"a scene wakes its objects only after its builder has run, in creation order",
     [](Engine& e, Journal& j) {
         SceneManager::Register("s", [&j](Scene) {
             auto& r = GameObject::Create("a").AddComponent<Recorder>(j, "a");
             // The hook and the field are both set after AddComponent has returned. Had Awake run
             // inside that call, the "field=7" line would be missing, so its presence proves that
             // waking waits for the builder to finish.
             r.onAwake = [&j](Recorder& self) { j.Add("field=" + std::to_string(self.field)); };
             r.field = 7;
             GameObject::Create("b").AddComponent<Recorder>(j, "b");
             j.Add("built");
         });
         SceneManager::LoadSceneAsync("s", LoadSceneMode::Single);
         // The two frames give only one round of updates in the expected list: the new objects do
         // not take part in one of them.
         e.StepFrames(2, kFrame);
     },
     {"built", "a:Awake", "field=7", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "a:Update", "b:Start",
      "b:Update", "a:LateUpdate", "b:LateUpdate"}},
};

TEST(ComponentTest, LifecycleOrder) {
    for (const auto& c : kLifecycle) {
        SCOPED_TRACE(c.name);
        // Declared before the engine, so it is destroyed after it; components may still write to
        // the journal while the engine is torn down.
        Journal journal;
        EngineScope engine;
        c.run(*engine, journal);
        EXPECT_EQ(journal.lines, c.expected);
    }
}

// Throws from each Update. The counter belongs to the test, which can therefore read it without
// going through the component.
class Thrower : public Component {
public:
    explicit Thrower(int& updates) : updates_(updates) {}
    std::string TypeName() const override { return "Thrower"; }

protected:
    void Update() override {
        // Counts before throwing, so a total of 2 after two frames shows that a failed Update does
        // not stop later ones.
        ++updates_;
        throw std::runtime_error("boom");
    }

private:
    int& updates_;
};

TEST(ComponentTest, ExceptionInNotificationIsLoggedWithComponentNameAndFrameGoesOn) {
    Journal journal;
    int updates = 0;
    EngineScope engine;
    LogCapture log;
    // Created before "good", so its exception is thrown ahead of good's update in the same frame
    // and would cut that update off if it escaped.
    GameObject::Create("bad").AddComponent<Thrower>(updates);
    GameObject::Create("good").AddComponent<Recorder>(journal, "good");
    // Leaves out good's Awake and OnEnable, which were recorded when it was added.
    journal.Take();
    engine->Step(kFrame);
    engine->Step(kFrame);
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Thrower on 'bad': exception in Update: boom"));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"good:Start", "good:Update", "good:LateUpdate",
                                                       "good:Update", "good:LateUpdate"}));
}

TEST(ComponentTest, DefaultTypeNameIsTheBareClassName) {
    Journal journal;
    EngineScope engine;
    // A struct inside a function inside an unnamed namespace has a heavily qualified full name, so
    // the absence of "::" shows that the qualification is stripped.
    struct Plain : Component {};
    auto& plain = GameObject::Create("x").AddComponent<Plain>();
    EXPECT_NE(plain.TypeName().find("Plain"), std::string::npos);
    EXPECT_EQ(plain.TypeName().find("::"), std::string::npos);
}

}  // namespace
