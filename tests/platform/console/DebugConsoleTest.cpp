/*
 * Takes a debug console through hidden, shown and toggled states across a scene change, and checks
 * that its panel follows and that subscribers hear real changes only.
 */
#include "platform/console/DebugConsole.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"

using namespace Platform;

namespace {

TEST(DebugConsoleTest, StartsHiddenShowsItsPanelAndSurvivesSceneChanges) {
    EngineScope engine;
    SceneManager::Register("a", [](Scene) {});
    SceneManager::Register("b", [](Scene) {});
    SceneManager::LoadSceneAsync("a");
    engine->Step(0.1);
    DebugConsole& console = DebugConsole::Create();
    Ref<DebugConsole> ref(console);
    std::vector<bool> changes;
    Subscription sub = console.OnVisibilityChanged().Subscribe([&](bool v) { changes.push_back(v); });
    EXPECT_FALSE(console.IsVisible());
    EXPECT_FALSE(console.panel->ActiveSelf());

    console.Show();
    // Already shown, so this call must not add a second true to changes.
    console.Show();
    EXPECT_TRUE(console.panel->ActiveInHierarchy());
    SceneManager::LoadSceneAsync("b");
    engine->StepFrames(3, 0.1);
    // The console was created under scene a; this fails if it went away with it.
    ASSERT_TRUE(ref);
    ref->Toggle();
    EXPECT_FALSE(ref->panel->ActiveSelf());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
