/*
 * Drives a ShiningItem beside a SpriteRenderer through a real engine, one fixed step at a time,
 * and reads the result back as material properties. The width tells whether the band is shown, the
 * sweep how far it has travelled, and isShining whether a cycle is running. The tests follow a
 * cycle into the next one, then cover a zero duration, an object hidden mid-cycle and two sprites
 * on one material.
 */
#include "world/props/ShiningItem.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace WorldTest {
namespace {

using namespace Platform;

// Quarter-second frames keep the clock's sums exact.
constexpr double kQuarter = 0.25;

// Members are initialised before the constructor body runs, so the engine already exists when the
// object is created, and the null defaults are replaced there.
struct ShineWorld {
    ShineWorld() {
        GameObject& item = GameObject::Create("Potion");
        renderer = &item.AddComponent<SpriteRenderer>();
        shine = &item.AddComponent<ShiningItem>();
    }
    void Step() { engine->Step(kQuarter); }
    float Width() const { return renderer->material().GetFloat("_Width"); }
    float Sweep() const { return renderer->material().GetFloat("_TimeController"); }

    EngineScope engine;
    SpriteRenderer* renderer = nullptr;
    ShiningItem* shine = nullptr;
};

TEST(ShiningItem, SweepsHoldsHidesAndPausesThenStartsAgain) {
    ShineWorld t;
    struct Frame {
        float width, sweep;
        bool shining;
    };
    // With the default one-second sweep at four frames a second.
    const std::vector<Frame> frames = {
        {0.2f, 0.25f, true}, {0.2f, 0.5f, true}, {0.2f, 0.75f, true}, {0.2f, 1.0f, true},  // sweeping
        {0.2f, 1.0f, true},                                                                // past the end
        {0.2f, 1.0f, true},  {0.2f, 1.0f, true}, {0.2f, 1.0f, true},  {0.2f, 1.0f, true},  // holding 1 s
        {0.0f, 1.0f, true},  {0.0f, 1.0f, true}, {0.0f, 1.0f, true},  {0.0f, 1.0f, true},  // hidden 1 s
        {0.0f, 1.0f, false},                                                               // cycle over
        {0.2f, 0.25f, true}, {0.2f, 0.5f, true},                                           // the next one
    };
    // Sweep grows by 0.25 / 1 s a frame, so it reaches 1 in frame 4; the cycle ends in frame 14
    // and frame 15 is back at 0.25.
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i + 1);
        t.Step();
        EXPECT_FLOAT_EQ(t.Width(), frames[i].width);
        EXPECT_FLOAT_EQ(t.Sweep(), frames[i].sweep);
        EXPECT_EQ(t.shine->isShining, frames[i].shining);
    }
}

TEST(ShiningItem, AZeroLengthSweepShowsTheWholeBandAtOnce) {
    ShineWorld t;
    t.shine->shiningTime = 0.0f;
    t.Step();
    EXPECT_FLOAT_EQ(t.Sweep(), 1.0f);
    EXPECT_FLOAT_EQ(t.Width(), 0.2f);
}

TEST(ShiningItem, ShinesAgainAfterItsObjectWasHiddenMidCycle) {
    ShineWorld t;
    t.Step();
    t.Step();
    // Two steps took the sweep to 0.5, so a cycle that merely resumed would show 0.75 after the
    // object returns, not 0.25.
    t.renderer->GetGameObject().SetActive(false);
    t.Step();
    t.renderer->GetGameObject().SetActive(true);
    t.Step();
    EXPECT_TRUE(t.shine->isShining);
    EXPECT_FLOAT_EQ(t.Sweep(), 0.25f) << "a fresh cycle";
    t.Step();
    EXPECT_FLOAT_EQ(t.Sweep(), 0.5f);
}

TEST(ShiningItem, TheShineStaysOnItsOwnSprite) {
    EngineScope engine;
    auto shared = std::make_shared<Material>("Items");
    GameObject& shining = GameObject::Create("Shining");
    SpriteRenderer& a = shining.AddComponent<SpriteRenderer>();
    a.sharedMaterial = shared;
    shining.AddComponent<ShiningItem>();
    GameObject& plain = GameObject::Create("Plain");
    SpriteRenderer& b = plain.AddComponent<SpriteRenderer>();
    b.sharedMaterial = shared;
    engine->Step(kQuarter);
    EXPECT_FLOAT_EQ(a.material().GetFloat("_Width"), 0.2f);
    // The width was written to the renderer's own material; had it gone to the shared one, both
    // checks would find the property.
    EXPECT_FALSE(shared->HasProperty("_Width"));
    EXPECT_FALSE(b.sharedMaterial->HasProperty("_Width"));
}

}  // namespace
}  // namespace WorldTest
