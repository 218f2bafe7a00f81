/*
 * Checks which collider pairs get trigger notifications, when, and in what order. Colliders are
 * placed through the fixture, whose objects carry a listener that writes into a shared journal; a
 * test moves or changes something, runs one fixed step and compares the journal line by line.
 * Taking the journal also empties it, so a comparison covers only what happened since the one
 * before. Most expectations are worked out by hand from the shapes' sizes, while the crowd test
 * computes them by testing the pairs directly.
 */
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Transform.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace PhysicsTest {
namespace {

class TriggerTest : public PhysicsFixture {};

// Which pairs notify when they come to overlap: at least one trigger, on different objects, whatever
// the shapes and wherever the grid cells split them.
TEST_F(TriggerTest, PairsThatStartToOverlapEnterOnBothObjects) {
    struct Case {
        const char* name;
        std::function<void(PhysicsFixture&)> place;  // "A" and "B", placed apart; B moves onto A below
        glm::vec3 bTo;
        Lines expected;
    };
    const Lines both{"A enter B", "B enter A"};
    const std::vector<Case> cases{
        {"trigger and solid",
         [](auto& f) {
             // Radii 1 and 1 reach 2, so centres 1.5 apart overlap, while the 2.01 used further
             // down is just too far. B starts at 50 to be clear of A in the first step.
             f.Sphere("A", {0, 0, 0}, 1, true);
             f.Sphere("B", {50, 0, 0}, 1);
         },
         {1.5f, 0, 0},
         both},
        {"solid and trigger",
         [](auto& f) {
             f.Sphere("A", {0, 0, 0}, 1);
             f.Sphere("B", {50, 0, 0}, 1, true);
         },
         {1.5f, 0, 0},
         both},
        {"two triggers",
         [](auto& f) {
             f.Sphere("A", {0, 0, 0}, 1, true);
             f.Sphere("B", {50, 0, 0}, 1, true);
         },
         {1.5f, 0, 0},
         both},
        {"two solids",
         [](auto& f) {
             f.Sphere("A", {0, 0, 0}, 1);
             f.Sphere("B", {50, 0, 0}, 1);
         },
         {1.5f, 0, 0},
         {}},
        {"spheres only near",
         [](auto& f) {
             f.Sphere("A", {0, 0, 0}, 1, true);
             f.Sphere("B", {50, 0, 0}, 1);
         },
         {2.01f, 0, 0},
         {}},
        {"across a grid line",
         [](auto& f) {
             // The centres end 1 apart with a reach of 1.2, one on either side of the line.
             f.Sphere("A", {3.5f, 0, 0}, 0.6f, true);
             f.Sphere("B", {50, 0, 0}, 0.6f);
         },
         {4.5f, 0, 0},
         both},
        {"a box larger than the grid",
         [](auto& f) {
             f.Box("A", {0, 0, 0}, {200, 2, 200}, true);
             f.Sphere("B", {0, 50, 0}, 1);
         },
         {90, 1.5f, 90},
         both},
        {"a sphere at a box corner, just off",
         [](auto& f) {
             // The nearest point of the box is on its edge at (1, 1): 0.75 away on x and on y
             // makes 1.06, more than the radius 1, although the bounding boxes overlap.
             f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
             f.Sphere("B", {50, 0, 0}, 1);
         },
         {1.75f, 1.75f, 0},
         {}},
        {"a sphere at a box corner, touching",
         [](auto& f) {
             f.Box("A", {0, 0, 0}, {2, 2, 2}, true);
             f.Sphere("B", {50, 0, 0}, 1);
         },
         {1.7f, 1, 0},
         both},
        {"a capsule's cap",
         [](auto& f) {
             // Height includes the caps: the core runs up to y = 4 / 2 - 0.5 = 1.5, so the sphere
             // at 2.4 is 0.9 away with a reach of 1.
             f.Capsule("A", {0, 0, 0}, 0.5f, 4, 1, true);
             f.Sphere("B", {50, 0, 0}, 0.5f);
         },
         {0, 2.4f, 0},
         both},
        {"beside a capsule's end, off",
         [](auto& f) {
             // From the core's end at y = 1.5 the sphere is 0.8 away on both axes, 1.13 in all, so
             // the rounded end misses it where a bounding box would not.
             f.Capsule("A", {0, 0, 0}, 0.5f, 4, 1, true);
             f.Sphere("B", {50, 0, 0}, 0.5f);
         },
         {0.8f, 2.3f, 0},
         {}},
        {"crossed capsules",
         [](auto& f) {
             // Direction 0 lies along x and 2 along z; the cores cross 0.9 apart, within the reach
             // of 1.
             f.Capsule("A", {0, 0, 0}, 0.5f, 6, 0, true);
             f.Capsule("B", {50, 0, 0}, 0.5f, 6, 2);
         },
         {2, 0.9f, 0},
         both},
        {"a capsule through a box",
         [](auto& f) {
             // The capsule spans x from -1 to 9 and both its ends lie outside the box, so testing
             // the ends alone would miss it.
             f.Box("A", {0, 0, 0}, {1, 1, 1}, true);
             f.Capsule("B", {50, 0, 0}, 0.2f, 10, 0);
         },
         {4, 0, 0},
         both},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine per case keeps the objects of one case out of the next. It has to be
        // stepped in place of the fixture's engine, so Frame() doesn't serve here.
        EngineScope scope;
        scope->Clock().SetFixedDeltaTime(kFrame);
        c.place(*this);
        scope->Step(kFrame);
        EXPECT_EQ(journal.Take(), Lines{});
        GameObject::Find("B")->GetTransform().SetPosition(c.bTo);
        scope->Step(kFrame);
        EXPECT_EQ(journal.Take(), c.expected);
    }
}

TEST_F(TriggerTest, RotatedBoxesOverlapOnlyWhereTheyReallyTouch) {
    // Two unit cubes 1.15 apart on x: apart when square, touching once one turns 45 degrees (its
    // half-diagonal is 0.707).
    Box("A", {0, 0, 0}, {1, 1, 1}, true);
    // Square, the halves reach 0.5 + 0.5 = 1, short of 1.15; turned, 0.5 + 0.707 = 1.207 is
    // enough.
    BoxCollider& b = Box("B", {1.15f, 0, 0}, {1, 1, 1});
    EXPECT_EQ(Frame(), Lines{});
    b.GetTransform().SetEulerAngles({0, 45, 0});
    EXPECT_EQ(Frame(), (Lines{"A enter B", "B enter A"}));
}

// What happens to a contact, one frame after it started, depending on what the frame does to B.
TEST_F(TriggerTest, AContactEndsWithAnExitOnlyWhileBothCollidersRemain) {
    struct Case {
        const char* name;
        std::function<void(Collider& b)> act;
        Lines expected;  // over the two frames after the act
    };
    // Losing the trigger flag keeps both colliders, so the contact ends with exits even though the
    // shapes still overlap; disabling, deactivating or destroying ends it in silence.
    const std::vector<Case> cases{
        {"staying", [](Collider&) {}, {}},
        {"moving out",
         [](Collider& b) {
             b.GetTransform().SetPosition({10, 0, 0});
         },
         {"A exit B", "B exit A"}},
        {"no longer a trigger pair", [](Collider& b) { b.isTrigger = false; }, {"A exit B", "B exit A"}},
        {"disabling its collider", [](Collider& b) { b.SetEnabled(false); }, {}},
        {"deactivating its object", [](Collider& b) { b.GetGameObject().SetActive(false); }, {}},
        {"destroying its object", [](Collider& b) { Destroy(b.GetGameObject()); }, {}},
        {"destroying its collider", [](Collider& b) { Destroy(&b); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineScope scope;
        scope->Clock().SetFixedDeltaTime(kFrame);
        // A is solid, so clearing B's flag leaves the pair without a trigger.
        Sphere("A", {0, 0, 0}, 1);
        SphereCollider& b = Sphere("B", {1, 0, 0}, 1, true);
        scope->Step(kFrame);
        EXPECT_EQ(journal.Take(), (Lines{"A enter B", "B enter A"}));
        c.act(b);
        // The second frame would show a notification that came late or twice. After act, b may
        // refer to a destroyed collider and isn't used.
        scope->StepFrames(2, kFrame);
        EXPECT_EQ(journal.Take(), c.expected);
    }
}

TEST_F(TriggerTest, AColliderEnabledAgainWhileOverlappingEntersAgain) {
    Sphere("A", {0, 0, 0}, 1, true);
    SphereCollider& b = Sphere("B", {1, 0, 0}, 1);
    EXPECT_EQ(Frame(), (Lines{"A enter B", "B enter A"}));
    // Disabling drops the contact without an exit, so once enabled again B meets A as if for the
    // first time.
    b.SetEnabled(false);
    EXPECT_EQ(Frame(), Lines{});
    b.SetEnabled(true);
    EXPECT_EQ(Frame(), (Lines{"A enter B", "B enter A"}));
    b.GetGameObject().SetActive(false);
    EXPECT_EQ(Frame(), Lines{});
    b.GetGameObject().SetActive(true);
    EXPECT_EQ(Frame(), (Lines{"A enter B", "B enter A"}));
}

// A crowd of every size, across grid lines and the origin, a few boxes larger than the grid among
// them: the grid must find each touching pair once, as testing every pair would, and the notifications
// go in the order the pairs joined, both when contacts begin and when some end and others begin.
TEST_F(TriggerTest, ACrowdMeetsAsTestingEveryPairWould) {
    std::vector<Collider*> all;  // in the order they joined
    std::uint32_t seed = 12345;
    const auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        // The unsigned overflow above wraps by definition. The upper 24 bits fit a float exactly,
        // so the fraction runs from 0 up to but not including 1. With the fixed seed, a failure
        // can be repeated.
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 300; ++i) {
        const std::string name = "S" + std::to_string(i);
        const glm::vec3 at{next(-30, 30), next(-1, 1), next(-30, 30)};
        // Indices divisible by 3 are solid, which makes 200 triggers and 100 solids, so the rule
        // that two solids stay silent is in play too.
        all.push_back(&Sphere(name, at, next(0.2f, 3.0f), i % 3 != 0));
    }
    for (int i = 0; i < 3; ++i)
        all.push_back(&Box("L" + std::to_string(i), {next(-20, 20), 0, next(-20, 20)}, {40, 1, 40}, i == 0));
    // Every pair, with one trigger at least and on different objects, that touches: "a enter b" for the
    // earlier one first.
    const auto everyPair = [&all] {
        std::vector<std::pair<std::string, std::string>> touching;
        // j starts after i, so a pair is tested once and named with the earlier collider first.
        // The colliders here sit on separate objects, so that condition needs no test.
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                Collider& x = *all[i];
                Collider& y = *all[j];
                if ((x.isTrigger || y.isTrigger) && Overlap(*x.WorldShape(), *y.WorldShape()))
                    touching.emplace_back(x.Name(), y.Name());
            }
        return touching;
    };
    const auto lines = [](const std::vector<std::pair<std::string, std::string>>& pairs, const char* what) {
        Lines out;
        for (const auto& [a, b] : pairs) {
            out.push_back(a + " " + what + " " + b);
            out.push_back(b + " " + what + " " + a);
        }
        return out;
    };
    const auto before = everyPair();
    // Guards the comparison: with few contacts, equal lists would prove little.
    ASSERT_GT(before.size(), 100u);
    EXPECT_EQ(Frame(), lines(before, "enter"));
    EXPECT_EQ(PhysicsWorld::Current().ContactCount(), before.size());

    // A third of them move a little: some pairs part, some meet, the rest stay and say nothing.
    for (std::size_t i = 0; i < all.size(); i += 3) {
        Transform& t = all[i]->GetTransform();
        t.SetPosition(t.Position() + glm::vec3(next(-2, 2), 0, next(-2, 2)));
    }
    const auto after = everyPair();
    std::vector<std::pair<std::string, std::string>> parted, met;
    // Walking the full lists in order keeps parted and met in joining order, which the expected
    // lines rely on.
    for (const auto& p : before)
        if (std::find(after.begin(), after.end(), p) == after.end())
            parted.push_back(p);
    for (const auto& p : after)
        if (std::find(before.begin(), before.end(), p) == before.end())
            met.push_back(p);
    ASSERT_FALSE(parted.empty());
    ASSERT_FALSE(met.empty());
    Lines expected = lines(parted, "exit");
    const Lines entered = lines(met, "enter");
    // Exits of the whole step come before its enters.
    expected.insert(expected.end(), entered.begin(), entered.end());
    EXPECT_EQ(Frame(), expected);
    EXPECT_EQ(PhysicsWorld::Current().ContactCount(), after.size());
}

TEST_F(TriggerTest, MovingFromOneVolumeToAnotherLeavesBeforeItEnters) {
    Sphere("Left", {-5, 0, 0}, 1, true);
    Sphere("Right", {5, 0, 0}, 1, true);
    SphereCollider& walker = Sphere("Walker", {-5, 0, 0}, 0.5f);
    EXPECT_EQ(Frame(), (Lines{"Left enter Walker", "Walker enter Left"}));
    // The jump falls within one step, so both changes come from one pass. With the exit first, a
    // handler that remembers its current volume ends up with Right.
    walker.GetTransform().SetPosition({5, 0, 0});
    EXPECT_EQ(Frame(),
              (Lines{"Left exit Walker", "Walker exit Left", "Right enter Walker", "Walker enter Right"}));
}

TEST_F(TriggerTest, CollidersOfOneObjectNeverMeetAndDisabledHandlersStillHear) {
    SphereCollider& a = Sphere("A", {0, 0, 0}, 1, true);
    auto& second = a.GetGameObject().AddComponent<SphereCollider>();
    second.radius = 2;
    second.isTrigger = true;
    a.GetComponent<Listener>()->SetEnabled(false);
    EXPECT_EQ(Frame(), Lines{});
    // At 2.5 B is beyond the first sphere's reach of 1 + 1 = 2 but within the second's 2 + 1 = 3,
    // so one contact is expected.
    Sphere("B", {2.5f, 0, 0}, 1);
    EXPECT_EQ(Frame(), (Lines{"A enter B", "B enter A"}));
}

TEST_F(TriggerTest, ContactsAreFoundAfterTheFixedStepsThatMovedThem) {
    // A mover in the fixed step (the character motor) must be seen by the trigger pass of that step.
    Sphere("A", {0, 0, 0}, 1, true);
    SphereCollider& b = Sphere("B", {10, 0, 0}, 1);
    Subscription mover = engine->OnFixedStep().Subscribe([&](float) {
        b.GetTransform().SetPosition({1, 0, 0});
    });
    EXPECT_EQ(Frame(), (Lines{"A enter B", "B enter A"}));
    // No fixed step in a frame: nothing is looked at.
    mover.Reset();
    b.GetTransform().SetPosition({10, 0, 0});
    engine->Step(0.0);
    EXPECT_EQ(journal.Take(), Lines{});
    EXPECT_EQ(Frame(), (Lines{"A exit B", "B exit A"}));
}

TEST_F(TriggerTest, AHandlerThatDestroysTheOtherSideEndsTheContactQuietly) {
    struct Destroyer : Component, ITriggerHandler {
        // B is marked for destruction while the enter is still being handed out, yet B's own
        // listener is expected to hear its side.
        void OnTriggerEnter(Collider& other) override { Destroy(other.GetGameObject()); }
        void OnTriggerExit(Collider&) override { ADD_FAILURE() << "no exit for a destroyed collider"; }
    };
    SphereCollider& a = Sphere("A", {0, 0, 0}, 1, true);
    a.GetGameObject().AddComponent<Destroyer>();
    Sphere("B", {1, 0, 0}, 1);
    EXPECT_EQ(Frame(), (Lines{"A enter B", "B enter A"}));
    EXPECT_EQ(Frame(), Lines{});
    EXPECT_EQ(GameObject::Find("B"), nullptr);
    EXPECT_EQ(PhysicsWorld::Current().ContactCount(), 0u);
}

TEST_F(TriggerTest, AHandlerThatThrowsIsLoggedAndTheOtherSideStillHears) {
    struct Thrower : Component, ITriggerHandler {
        std::string TypeName() const override { return "Thrower"; }
        void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
        void OnTriggerExit(Collider&) override {}
    };
    LogCapture log;
    SphereCollider& a = Sphere("A", {0, 0, 0}, 1, true);
    a.GetGameObject().AddComponent<Thrower>();
    Sphere("B", {1, 0, 0}, 1);
    // A's Listener was added before Thrower; B's line shows that the exception doesn't stop the
    // other side.
    EXPECT_EQ(Frame(), (Lines{"A enter B", "B enter A"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Thrower on 'A': exception in OnTriggerEnter: boom"));
}

}  // namespace
}  // namespace PhysicsTest
