#include "platform/tween/TweenComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"

using namespace Platform;

namespace {

constexpr double kTenth = 0.1;

class TweenComponentTest : public ::testing::Test {
protected:
    EngineScope engine;
    GameObject& screen = GameObject::Create("screen");
    int completed = 0;
    Subscription onCompleted;

    // A panel that slides from x = 0 to x = 10 in 1 s, linearly.
    TweenComponent& Slide(GameObject& go, const std::string& id, float delay = 0.0f) {
        auto& t = go.AddComponent<TweenComponent>();
        t.id = id;
        t.target = TweenTarget::LocalPosition(go.GetTransform());
        t.endValue = {10.0f, 0.0f, 0.0f, 0.0f};
        t.duration = 1.0f;
        t.delay = delay;
        t.ease = Ease::Linear;
        return t;
    }
    float X() const { return screen.GetTransform().LocalPosition().x; }
    void Frames(int n) { engine->StepFrames(n, kTenth); }
};

TEST_F(TweenComponentTest, WaitsForACallThenRestartsWithOrWithoutItsDelay) {
    // Made by a template builder, as screens are: the settings are in place before it wakes.
    Templates::Register("Panel", [this](GameObject& root) { Slide(root, "OnEnter", 0.5f); });
    GameObject* panel = Templates::Instantiate("Panel");
    ASSERT_NE(panel, nullptr);
    auto& t = *panel->GetComponent<TweenComponent>();
    auto x = [panel] { return panel->GetTransform().LocalPosition().x; };
    onCompleted = t.OnCompleted().Subscribe([this] { ++completed; });
    Frames(10);
    EXPECT_FLOAT_EQ(x(), 0.0f);  // no auto-play

    t.Restart(true);
    Frames(5);
    EXPECT_NEAR(x(), 0.0f, 1e-4f);  // the delay
    Frames(10);
    EXPECT_FLOAT_EQ(x(), 10.0f);
    EXPECT_EQ(completed, 1);

    t.Restart(false);  // back to the start at once, no delay this time
    EXPECT_FLOAT_EQ(x(), 0.0f);
    Frames(5);
    EXPECT_NEAR(x(), 5.0f, 1e-4f);
    Frames(5);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenComponentTest, PlaysBackwardsToItsStartWithoutCompleting) {
    auto& t = Slide(screen, "Banner");
    onCompleted = t.OnCompleted().Subscribe([this] { ++completed; });
    t.PlayForward();
    Frames(10);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_EQ(completed, 1);
    t.PlayBackwards();
    Frames(3);
    EXPECT_NEAR(X(), 7.0f, 1e-4f);
    t.Pause();
    Frames(3);
    EXPECT_NEAR(X(), 7.0f, 1e-4f);
    t.Play();
    Frames(10);
    EXPECT_FLOAT_EQ(X(), 0.0f);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(completed, 1);
    t.PlayForward();  // and forward again from the start
    Frames(10);
    EXPECT_FLOAT_EQ(X(), 10.0f);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenComponentTest, RewindGoesBackToTheStartAndStays) {
    auto& t = Slide(screen, "OnEnter");
    t.Restart();
    Frames(4);
    t.Rewind();
    EXPECT_FLOAT_EQ(X(), 0.0f);
    Frames(5);
    EXPECT_FLOAT_EQ(X(), 0.0f);
}

TEST_F(TweenComponentTest, FindByIdCoversTheSubtreeInactiveObjectsIncluded) {
    GameObject& panel = GameObject::Create("panel", screen.GetTransform());
    GameObject& hidden = GameObject::Create("hidden", panel.GetTransform());
    GameObject& other = GameObject::Create("other");
    auto& a = Slide(screen, "OnEnter");
    auto& b = Slide(hidden, "OnEnter");
    Slide(panel, "OnExit");
    Slide(other, "OnEnter");  // not below the screen
    hidden.SetActive(false);
    EXPECT_EQ(TweenComponent::FindById(screen, "OnEnter"), (std::vector<TweenComponent*>{&a, &b}));
    EXPECT_TRUE(TweenComponent::FindById(screen, "OnEnterX").empty());
}

TEST_F(TweenComponentTest, AFixedStartValueAndADestroyedTargetObject) {
    GameObject& panel = GameObject::Create("panel");
    auto& t = Slide(panel, "OnEnter");
    t.startValue = glm::vec4(-10.0f, 0.0f, 0.0f, 0.0f);
    t.Restart();
    Frames(5);
    EXPECT_NEAR(panel.GetTransform().LocalPosition().x, -10.0f + 20.0f * 0.5f, 1e-3f);
    // A paused tween, under an object that never became active (so its component never woke).
    GameObject& hidden = GameObject::Create("hidden");
    hidden.SetActive(false);
    GameObject& child = GameObject::Create("child", hidden.GetTransform());
    Slide(child, "OnExit").Pause();
    EXPECT_EQ(Tweens::ActiveCount(), 2u);
    Destroy(panel);
    Destroy(hidden);
    Frames(10);  // the tweens are gone with their objects; nothing writes into freed memory
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

}  // namespace
