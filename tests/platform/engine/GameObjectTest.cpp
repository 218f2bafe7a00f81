/*
 * Checks how objects and components live, are found and die inside an engine. The fixture gives
 * each test its own engine; a test creates objects through static calls, acts on them, then steps
 * the engine and looks at what is left. Removal happens while a frame is stepped, so tests compare
 * the state before and after a Step. Weak handles (Ref) show whether a target still exists, and
 * Recorder components write lines such as "victim:Update" into the journal so that order can be
 * checked.
 */
#include "platform/engine/GameObject.h"

#include <gtest/gtest.h>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "tests/platform/engine/Recorder.h"
#include "tests/support/Frames.h"

using namespace Platform;
using EngineTest::Journal;
using EngineTest::Recorder;

namespace {

using TestSupport::kFrame;

struct Marker : Component {
    explicit Marker(int v = 0) : value(v) {}
    int value;
};
struct Other : Component {};

class GameObjectTest : public ::testing::Test {
protected:
    // Declared before the engine, so it is destroyed after it. Recorders are handed this journal,
    // and whatever the engine still tears down at the end of a test must find it alive.
    Journal journal;
    EngineScope engine;
};

TEST_F(GameObjectTest, DestroyIsDeferredToTheEndOfTheFrame) {
    auto& go = GameObject::Create("doomed");
    go.SetTag("Enemy");
    auto& marker = go.AddComponent<Marker>();
    Ref<GameObject> ref(go);
    // A component gets its own handle, because it has to go stale together with the object that
    // owns it.
    Ref<Marker> markerRef(marker);
    // This only marks the object. Lookups by name, tag and type keep returning it until the Step
    // below finishes the frame.
    Destroy(go);
    // Same frame: still there and still found.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->IsDestroyRequested());
    EXPECT_EQ(GameObject::Find("doomed"), &go);
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), &go);
    EXPECT_EQ(FindObjectOfType<Marker>(), &marker);
    engine->Step(kFrame);
    // Next frame: gone, and every handle reads as none.
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(markerRef);
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
}

TEST_F(GameObjectTest, StaleHandleStaysNoneWhenItsSlotIsReused) {
    Ref<GameObject> stale(GameObject::Create("first"));
    Destroy(stale.Get());
    engine->Step(kFrame);
    // New objects take the freed slots; the old handle must not see them.
    std::vector<Ref<GameObject>> fresh;
    // Eight objects rather than one, so the check does not hang on which free slot is handed out
    // first.
    for (int i = 0; i < 8; ++i)
        fresh.emplace_back(GameObject::Create("new"));
    EXPECT_FALSE(stale);
    for (auto& f : fresh)
        EXPECT_TRUE(f);
}

TEST_F(GameObjectTest, DestroyDuringUpdateOfAnEarlierObjectStillLetsTargetUpdateThisFrame) {
    // Created before the victim, so the test expects the killer's update to run first and the
    // request to arrive while the victim's own update is still to come.
    auto& killer = GameObject::Create("killer").AddComponent<Recorder>(journal, "killer");
    auto& victim = GameObject::Create("victim");
    victim.AddComponent<Recorder>(journal, "victim");
    Ref<GameObject> v(victim);
    // The handle is captured by value and resolved only when the callback runs, so the lambda
    // holds no raw pointer to the victim.
    killer.onUpdate = [v](Recorder&) { Destroy(v.Get()); };
    engine->Step(kFrame);
    EXPECT_FALSE(v);
    auto& lines = journal.lines;
    // The request must not cancel the victim's update in the same frame. OnDestroy has to be the
    // very last line, after the updates.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "victim:Update"), lines.end());
    EXPECT_EQ(lines.back(), "victim:OnDestroy");
}

TEST_F(GameObjectTest, DestroyingParentDestroysChildren) {
    auto& parent = GameObject::Create("p");
    auto& child = GameObject::Create("c", parent.GetTransform());
    child.AddComponent<Recorder>(journal, "c");
    Ref<GameObject> c(child);
    Destroy(parent);
    engine->Step(kFrame);
    EXPECT_FALSE(c);
    // The child was never passed to Destroy, yet it must get its own OnDestroy call and not just
    // vanish with the parent.
    EXPECT_EQ(journal.lines.back(), "c:OnDestroy");
}

TEST_F(GameObjectTest, DelayedDestroyWaitsForItsTime) {
    Ref<GameObject> ref(GameObject::Create("later"));
    // The delay has to outlast two frames and be over by the end of the third. The 0.1 is
    // therefore tied to the length of kFrame, and changing one means checking the other.
    Destroy(ref.Get(), 0.1f);
    engine->StepFrames(2, kFrame);
    EXPECT_TRUE(ref);
    engine->Step(kFrame);
    EXPECT_FALSE(ref);
}

TEST_F(GameObjectTest, DestroyRequestedInDestroyNotificationRunsInTheSameEnd) {
    auto& a = GameObject::Create("a").AddComponent<Recorder>(journal, "a");
    Ref<GameObject> b(GameObject::Create("b"));
    // The request for b is made while a is already being destroyed. One Step has to remove both,
    // so the removal pass must also pick up requests that are added as it runs.
    a.onDestroy = [b](Recorder&) { Destroy(b.Get()); };
    Destroy(&a.GetGameObject());
    engine->Step(kFrame);
    EXPECT_FALSE(b);
}

TEST_F(GameObjectTest, ComponentLookupsInChildren) {
    //  root(Marker 1)
    //   +- a (inactive, Marker 2)
    //   |   +- a1 (Marker 3)
    //   +- b (Marker 4)
    auto& root = GameObject::Create("root");
    root.AddComponent<Marker>(1);
    auto& a = GameObject::Create("a", root.GetTransform());
    a.AddComponent<Marker>(2);
    auto& a1 = GameObject::Create("a1", a.GetTransform());
    a1.AddComponent<Marker>(3);
    auto& b = GameObject::Create("b", root.GetTransform());
    b.AddComponent<Marker>(4);
    // Only a is switched off. a1 keeps its own active flag but is inactive through its parent,
    // which the last case below relies on.
    a.SetActive(false);

    struct Case {
        const char* name;
        GameObject* from;
        bool includeInactive;
        std::vector<int> all;
        int first;  // 0: none
    };
    // The expected order is parent first, then each child with its whole subtree: 1, 2, 3, 4. A
    // walk level by level would give 1, 2, 4, 3. Without includeInactive, a start object that is
    // inactive yields nothing, not even its own component.
    const std::vector<Case> cases = {
        {"active only", &root, false, {1, 4}, 1},
        {"inactive included", &root, true, {1, 2, 3, 4}, 1},
        {"from an inactive object", &a, false, {}, 0},
        {"from an inactive object, inactive included", &a, true, {2, 3}, 2},
        {"child under an inactive parent", &a1, false, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> values;
        for (Marker* m : c.from->GetComponentsInChildren<Marker>(c.includeInactive))
            values.push_back(m->value);
        EXPECT_EQ(values, c.all);
        // The single lookup must agree with the first entry of the list, and give null where the
        // list is empty.
        Marker* first = c.from->GetComponentInChildren<Marker>(c.includeInactive);
        EXPECT_EQ(first ? first->value : 0, c.first);
    }
    // The search upwards begins at the object itself, so it gives 3 and not the parent's 2, and it
    // finds the component although a1 is inactive in the hierarchy.
    EXPECT_EQ(a1.GetComponentInParent<Marker>()->value, 3);
    EXPECT_EQ(root.GetComponent<Other>(), nullptr);
}

TEST_F(GameObjectTest, FindsSkipInactiveObjectsUnlessAsked) {
    auto& hidden = GameObject::Create("hidden");
    hidden.SetTag("Player");
    hidden.AddComponent<Marker>(9);
    hidden.SetActive(false);
    auto& shown = GameObject::Create("shown");
    shown.SetTag("Player");
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &shown);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(FindObjectOfType<Marker>(), nullptr);
    // A fatal check, because the next line dereferences the result.
    ASSERT_NE(FindObjectOfType<Marker>(true), nullptr);
    EXPECT_EQ(FindObjectOfType<Marker>(true)->value, 9);
}

TEST_F(GameObjectTest, ActiveInHierarchyFollowsEveryParent) {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b", a.GetTransform());
    auto& c = GameObject::Create("c", b.GetTransform());
    b.SetActive(false);
    EXPECT_TRUE(c.ActiveSelf());
    EXPECT_FALSE(c.ActiveInHierarchy());
    // With b active again, only the grandparent a is off. This shows that the answer depends on
    // the whole chain and not just on the direct parent.
    b.SetActive(true);
    a.SetActive(false);
    EXPECT_FALSE(c.ActiveInHierarchy());
}

TEST_F(GameObjectTest, EnginesDoNotShareObjects) {
    Ref<GameObject> outer(GameObject::Create("outer"));
    {
        // While this scope is open the static calls work on the inner engine. When it closes they
        // must reach the outer one again, with its objects untouched.
        EngineScope inner;
        EXPECT_EQ(GameObject::Find("outer"), nullptr);
        GameObject::Create("inner");
    }
    EXPECT_TRUE(outer);
    EXPECT_EQ(GameObject::Find("inner"), nullptr);
    EXPECT_EQ(GameObject::Find("outer"), outer.Get());
}

}  // namespace
