/*
 * Builds small object hierarchies in a fresh engine and checks the transform arithmetic, the
 * parent and child links and the active state that follows from them. The tests create objects
 * through GameObject::Create, which needs the engine held by the fixture, then move, reparent or
 * reorder them and read the result back. Poses are compared within a tolerance, links by address.
 */
#include "platform/engine/Transform.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Quaternion.h"

using namespace Platform;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// The test framework builds a new fixture for each test, so objects left behind by one test cannot
// show up in the next.
class TransformTest : public ::testing::Test {
protected:
    EngineScope engine;
};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    auto& parent = GameObject::Create("p");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& child = GameObject::Create("c", parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // +z of a parent turned 90 degrees about y points at +x; scale 2 doubles the offset.
    ExpectNear(child.GetTransform().Position(), {12, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});
    // World (10, 5, 0) is (0, 5, 0) from the parent; the turn about y leaves that axis alone and
    // dividing by the scale of 2 gives the local 2.5.
    child.GetTransform().SetPosition({10, 5, 0});
    ExpectNear(child.GetTransform().LocalPosition(), {0, 2.5f, 0});
    ExpectNear(parent.GetTransform().InverseTransformPoint(parent.GetTransform().TransformPoint({1, 2, 3})),
               {1, 2, 3});
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPose) {
    struct Case {
        bool worldPositionStays;
        glm::vec3 expectedLocal;
        glm::vec3 expectedWorld;
    };
    // With the parent at x = 5 and the child at x = 1, keeping the world pose needs a local x of 1
    // - 5 = -4, while keeping the local pose puts the child at 5 + 1 = 6.
    const std::vector<Case> cases = {
        {true, {-4, 0, 0}, {1, 0, 0}},
        {false, {1, 0, 0}, {6, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.worldPositionStays ? "world stays" : "local stays");
        auto& parent = GameObject::Create("p");
        parent.GetTransform().SetPosition({5, 0, 0});
        auto& child = GameObject::Create("c");
        child.GetTransform().SetPosition({1, 0, 0});
        child.GetTransform().SetParent(&parent.GetTransform(), c.worldPositionStays);
        ExpectNear(child.GetTransform().LocalPosition(), c.expectedLocal);
        ExpectNear(child.GetTransform().Position(), c.expectedWorld);
        EXPECT_EQ(child.GetTransform().Parent(), &parent.GetTransform());
    }
}

TEST_F(TransformTest, SiblingOrderAndPaths) {
    auto& root = GameObject::Create("root");
    auto& a = GameObject::Create("a", root.GetTransform());
    auto& b = GameObject::Create("b", root.GetTransform());
    auto& c = GameObject::Create("c", root.GetTransform());
    GameObject::Create("deep", b.GetTransform());
    EXPECT_EQ(b.GetTransform().GetSiblingIndex(), 1u);
    // The order goes from a, b, c to c, a, b; moving a to the end below then gives c, b, a.
    c.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(root.GetTransform().GetChild(0), &c.GetTransform());
    EXPECT_EQ(root.GetTransform().GetChild(1), &a.GetTransform());
    a.GetTransform().SetSiblingIndex(99);  // clamped to the last place
    EXPECT_EQ(root.GetTransform().GetChild(2), &a.GetTransform());
    EXPECT_EQ(root.GetTransform().GetChild(3), nullptr);
    // A null result must stop the test here, because the next line dereferences it.
    ASSERT_NE(root.GetTransform().Find("b/deep"), nullptr);
    EXPECT_EQ(root.GetTransform().Find("b/deep")->GetGameObject().Name(), "deep");
    EXPECT_EQ(root.GetTransform().Find("b/missing"), nullptr);
    EXPECT_EQ(root.GetTransform().Find(""), nullptr);
}

TEST_F(TransformTest, ParentCycleIsRefused) {
    LogCapture log;
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b", a.GetTransform());
    // b is already a child of a, so accepting this would close a loop; the refusal leaves a as a
    // root.
    EXPECT_FALSE(a.GetTransform().SetParent(&b.GetTransform()));
    EXPECT_FALSE(a.GetTransform().SetParent(&a.GetTransform()));
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot parent"));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDisablesAndDetachingKeepsScene) {
    auto& inactive = GameObject::Create("inactive");
    inactive.SetActive(false);
    auto& go = GameObject::Create("go");
    const Scene scene = go.GetScene();
    go.GetTransform().SetParent(&inactive.GetTransform());
    EXPECT_FALSE(go.ActiveInHierarchy());
    // The object's own active flag was not touched, so it is active again once the inactive
    // ancestor is gone.
    go.GetTransform().SetParent(nullptr);
    EXPECT_TRUE(go.ActiveInHierarchy());
    EXPECT_EQ(go.GetScene(), scene);
}

}  // namespace
