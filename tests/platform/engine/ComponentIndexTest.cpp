// The lookups by type answer from the engine's index of components; they must find exactly what a walk
// of every object of every loaded scene finds, in the same order, however the objects came and went.
#include "platform/engine/ComponentIndex.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "tests/support/Frames.h"

using namespace Platform;

namespace {

using TestSupport::kFrame;

// Not a Component itself: looking it up checks that an interface finds its implementers, here both
// Tagged and Thing.
struct IThing {
    virtual ~IThing() = default;
};
// The value tells the markers apart, so that an expected order can be written as a list of
// numbers.
struct Marker : Component {
    explicit Marker(int v = 0) : value(v) {}
    int value;
};
struct Derived : Marker {
    using Marker::Marker;
};
// One such component must turn up under Marker, Tagged, IThing and Component alike, but not under
// Derived.
struct Tagged : Marker, IThing {
    using Marker::Marker;
};
struct Thing : Component, IThing {};
struct Other : Component {};

// What the lookups promise: every object of every loaded scene in turn, its components in order.
template <class T>
std::vector<T*> Walk(bool includeInactive) {
    // The reference answer, gathered object by object. Objects come in the order of
    // GameObject::All, and within one object the components in their own order.
    std::vector<T*> out;
    for (GameObject* go : GameObject::All()) {
        // Activity counts the parents too: a child that is active itself is skipped while its
        // parent is not.
        if (!includeInactive && !go->ActiveInHierarchy())
            continue;
        for (T* t : go->GetComponents<T>())
            out.push_back(t);
    }
    return out;
}

// Compares pointers, so the same components must come in the same order, not just in the same
// number. The single lookup must give the first of the walk, or null when the walk is empty.
template <class T>
void ExpectSameAsWalk(const std::string& step) {
    for (const bool inactive : {false, true}) {
        SCOPED_TRACE(step + (inactive ? " (inactive included)" : ""));
        const std::vector<T*> walked = Walk<T>(inactive);
        EXPECT_EQ(FindObjectsOfType<T>(inactive), walked);
        EXPECT_EQ(FindObjectOfType<T>(inactive), walked.empty() ? nullptr : walked.front());
    }
}

void ExpectEveryTypeAsWalked(const std::string& step) {
    ExpectSameAsWalk<Marker>(step);
    ExpectSameAsWalk<Derived>(step);
    ExpectSameAsWalk<Tagged>(step);
    ExpectSameAsWalk<IThing>(step);
    ExpectSameAsWalk<Thing>(step);
    ExpectSameAsWalk<Other>(step);
    ExpectSameAsWalk<Component>(step);
}

class ComponentIndexTest : public ::testing::Test {
protected:
    // Loading needs frames to finish, at most ten here. A failed ASSERT_TRUE leaves only this
    // function; the step that called it still goes on to its comparisons.
    void Load(const std::string& name, LoadSceneMode mode) {
        auto op = SceneManager::LoadSceneAsync(name, mode);
        for (int i = 0; i < 10 && !op->IsDone(); ++i)
            engine->Step(kFrame);
        ASSERT_TRUE(op->IsDone());
    }

    EngineScope engine;
};

TEST_F(ComponentIndexTest, LookupsFindWhatAWalkOfEveryObjectFinds) {
    Ref<GameObject> a, b, c, o;
    Ref<Marker> late;
    SceneManager::Register("overlay", [&](Scene) {
        // The reference to o is taken while the scene is built, for a later step to destroy the
        // object by.
        auto& made = GameObject::Create("o");
        made.AddComponent<Marker>(5);
        made.AddComponent<Thing>();
        o = &made;
        // Asked while the scene is being built.
        ExpectEveryTypeAsWalked("during the overlay's build");
    });
    SceneManager::Register("room", [](Scene) { GameObject::Create("r").AddComponent<Derived>(7); });

    // The persistent scene comes first in the scene order, so the object moved there leads from then on.
    std::vector<int> kept = {2, 1, 3, 6, 103, 111, 119, 127, 135};
    // Of the 40 markers numbered from 100, those whose index leaves 3 when divided by 8 survive:
    // 3, 11, 19, 27 and 35, hence 103 to 135 above. The 20 created after the freeing follow as 200
    // to 219.
    for (int i = 0; i < 20; ++i)
        kept.push_back(200 + i);
    struct Step {
        std::string name;
        std::function<void()> change;
        std::vector<int> values;  // the Markers found on active objects, in order
    };
    // The steps build on each other: each one starts from the objects the previous ones left, so
    // moving or dropping one changes the values expected of those after it.
    const std::vector<Step> steps = {
        {"objects in creation order",
         [&] {
             a = &GameObject::Create("a");
             a->AddComponent<Marker>(1);
             b = &GameObject::Create("b");
             b->AddComponent<Derived>(2);
             // As a child of a, this object disappears from the active lookups when a is
             // deactivated, which is why 3 goes together with 1 and 4 later.
             c = &GameObject::Create("c", a->GetTransform());
             c->AddComponent<Tagged>(3);
             c->AddComponent<Other>();
         },
         {1, 2, 3}},
        {"a component added later to the first object comes before the later objects'",
         [&] { late = &a->AddComponent<Marker>(4); },
         {1, 4, 2, 3}},
        {"an overlay loaded afterwards comes after the base scene",
         [&] { Load("overlay", LoadSceneMode::Additive); },
         {1, 4, 2, 3, 5}},
        {"an object moved to the persistent set takes its place in the scene order",
         [&] { DontDestroyOnLoad(*b); },
         {2, 1, 4, 3, 5}},
        {"a parent deactivated hides its child", [&] { a->SetActive(false); }, {2, 5}},
        {"a destroy requested is still found until the frame ends", [&] { Destroy(o.Get()); }, {2, 5}},
        {"a frame later it is gone", [&] { engine->Step(kFrame); }, {2}},
        {"a component destroyed alone",
         [&] {
             // Reactivating brings back 1 and 3. The marker 4 goes only when the frame ends, so
             // the step has to run before the comparison.
             a->SetActive(true);
             Destroy(late.Get());
             engine->Step(kFrame);
         },
         {2, 1, 3}},
        {"freed slots taken by new objects",
         [&] {
             auto& d = GameObject::Create("d");
             d.AddComponent<Other>();
             d.AddComponent<Marker>(6);
             d.AddComponent<Thing>();
         },
         {2, 1, 3, 6}},
        {"many of one type made and most freed",
         [&] {
             std::vector<GameObject*> made;
             for (int i = 0; i < 40; ++i) {
                 made.push_back(&GameObject::Create("m" + std::to_string(i)));
                 made.back()->AddComponent<Marker>(100 + i);
             }
             // The pointers stay usable through this loop because a destroyed object lives until
             // the frame ends. 35 of the 40 go, leaving many gaps in the index at once.
             for (int i = 0; i < 40; ++i)
                 if (i % 8 != 3)
                     Destroy(made[static_cast<std::size_t>(i)]);
             engine->Step(kFrame);
             for (int i = 0; i < 20; ++i)
                 GameObject::Create("n").AddComponent<Derived>(200 + i);
         },
         kept},
        {"the base scene replaced keeps only the persistent objects and the new scene's",
         [&] { Load("room", LoadSceneMode::Single); },
         {2, 7}},
    };
    for (const Step& step : steps) {
        step.change();
        ExpectEveryTypeAsWalked(step.name);
        // Agreement with the walk would not show a fault common to both, so the order is also held
        // against fixed numbers.
        std::vector<int> walked;
        for (Marker* m : Walk<Marker>(false))
            walked.push_back(m->value);
        EXPECT_EQ(walked, step.values) << step.name;
    }
    // The persistent object stayed through the single load and the base scene's objects went.
    EXPECT_TRUE(b);
    EXPECT_FALSE(a);
    // The two are b's marker 2, which persisted, and the new scene's 7.
    EXPECT_EQ(FindObjectsOfType<Derived>().size(), 2u);
}

TEST_F(ComponentIndexTest, ALookupOfATypeNoObjectCarriesFindsNothing) {
    // Five components of one type still make a single bucket, and the lookups of Marker and IThing
    // below must not add their own.
    for (int i = 0; i < 5; ++i)
        GameObject::Create("x").AddComponent<Other>();
    EXPECT_EQ(FindObjectOfType<Marker>(true), nullptr);
    EXPECT_TRUE(FindObjectsOfType<IThing>(true).empty());
    // Only the types seen get buckets, however often they are looked up.
    EXPECT_EQ(engine->Objects().Index().BucketCount(), 1u);
}

}  // namespace
