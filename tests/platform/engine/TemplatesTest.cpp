/*
 * Registers a builder under an address and checks what Instantiate makes of it: the copy's name,
 * parent, pose and scene, and when its components wake. The builder's recorder writes down what
 * Awake can see, so the journal shows whether fields and placement were ready by then.
 */
#include "platform/engine/Templates.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Quaternion.h"
#include "tests/platform/engine/Recorder.h"

using namespace Platform;
using EngineTest::Journal;
using EngineTest::Recorder;

namespace {

class TemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Templates::Register("Assets/Effects/spark.prefab", [this](GameObject& root) {
            auto& r = root.AddComponent<Recorder>(journal, "spark");
            // Runs inside Awake and records the field and the parent as they stand at that moment.
            r.onAwake = [this](Recorder& self) {
                journal.Add("field=" + std::to_string(self.field) + " parent=" +
                            (self.GetTransform().Parent()
                                 ? self.GetTransform().Parent()->GetGameObject().Name()
                                 : "-"));
            };
            // Set after AddComponent has returned, yet Awake reads 3 and not 0, so waking waits
            // until the builder is done.
            r.field = 3;
            GameObject::Create("glow", root.GetTransform());
        });
    }
    Journal journal;
    EngineScope engine;
};

TEST_F(TemplatesTest, InstantiatesAsChildAtLocalPoseAndWakesAfterPlacement) {
    auto& parent = GameObject::Create("slot");
    parent.GetTransform().SetPosition({10, 0, 0});
    const glm::quat rot = Quaternion::Euler(0, 90, 0);
    GameObject* go =
        Templates::Instantiate("Assets/Effects/spark.prefab", parent.GetTransform(), {1, 2, 3}, rot);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->Name(), "spark(Clone)");
    EXPECT_EQ(go->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(go->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    // The parent is not rotated or scaled, so the offsets add up: 10 + 1 = 11.
    EXPECT_NEAR(go->GetTransform().Position().x, 11.0f, 1e-5f);
    EXPECT_NE(go->GetTransform().Find("glow"), nullptr);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"spark:Awake", "field=3 parent=slot", "spark:OnEnable"}));
}

TEST_F(TemplatesTest, InstantiatesAtTheRootAtAWorldPose) {
    GameObject* go = Templates::Instantiate("Assets/Effects/spark.prefab", {0, 5, 0}, Quaternion::Identity());
    ASSERT_NE(go, nullptr);
    // Without a parent the position given is the world position, and the copy belongs to the
    // active scene.
    EXPECT_EQ(go->GetTransform().Parent(), nullptr);
    EXPECT_EQ(go->GetTransform().Position(), glm::vec3(0, 5, 0));
    EXPECT_EQ(go->GetScene(), SceneManager::GetActiveScene());
}

TEST_F(TemplatesTest, UnknownAddressGivesNothingAndAnErrorLine) {
    LogCapture log;
    EXPECT_EQ(Templates::Instantiate("Assets/none.prefab"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template 'Assets/none.prefab' is not registered"));
}

TEST_F(TemplatesTest, UnderAnInactiveParentTheCopySleeps) {
    auto& parent = GameObject::Create("hidden");
    parent.SetActive(false);
    GameObject* go = Templates::Instantiate("Assets/Effects/spark.prefab", parent.GetTransform());
    ASSERT_NE(go, nullptr);
    // The builder has run, but Awake and OnEnable are held back until the parent becomes active.
    EXPECT_TRUE(journal.lines.empty());
    parent.SetActive(true);
    EXPECT_EQ(journal.lines.front(), "spark:Awake");
}

}  // namespace
