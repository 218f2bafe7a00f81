#include "shell/managers/SceneManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "tests/support/FlowFixture.h"

namespace FlowTest {
namespace {

using Platform::LogLevel;
using Scenes = Harrowlane::Core::Managers::SceneManager;

std::size_t CountLines(const Platform::LogCapture& log, LogLevel level, const std::string& text) {
    std::size_t n = 0;
    for (const auto& line : log.Texts(level))
        n += line == text;
    return n;
}

// What the overlay showed, with times in frames since t0.
std::vector<Shown> Since(const std::vector<Shown>& shown, double t0) {
    std::vector<Shown> out;
    for (const auto& s : shown)
        out.push_back({std::round((s.time - t0) / TestSupport::kFrame), s.what});
    return out;
}

Platform::RoutineHandle Change(Flow& flow, const std::string& scene, bool fade, bool hint, bool& done,
                               Scenes::BaseSceneResultPtr result = nullptr) {
    auto handle = flow.game->StartCoroutine(
        Flow::Then(flow.game->SceneManager->LoadBaseSceneCR(scene, fade, hint, std::move(result)), done));
    flow.Record();
    return handle;
}

// From the main menu to a room with fade and hint. Times in frames of 1/30 s; the bar's fill as the
// 32-bit float it holds: the room reports 92.5 %, 95 %, 97.5 % on its way, and the last tenth of that
// maps onto 20 % to 100 %.
TEST(SceneManagerTest, MainMenuToRoomShowsFadeHintAndBarInOrder) {
    Flow flow;
    flow.StartIn("mainmenu");
    const double t0 = Platform::Time::timeAsDouble();
    bool done = false;
    Change(flow, "room_a", true, true, done);
    ASSERT_TRUE(flow.FramesUntilDone(done));
    const double end = Platform::Time::timeAsDouble();

    const std::vector<Shown> expected{
        {0, "FadeIn"},
        {30, "Hint Loading..."},  // after the 1 s fade
        {30, "ShowBar"},          // the main menu unloads within a frame
        {30, "Bar 0 0%"},
        {121, "Bar 0.200000003 20%"},  // 2 s + 1 s after the unload, the room starts
        {122, "Bar 0.399999797 40%"},
        {123, "Bar 0.600000083 61%"},  // the float above 0.6 rounds the label up
        {124, "Bar 0.799999893 80%"},
        {125, "Bar 1 100%"},
        {170, "FadeOut"},  // 0.5 s at 100 %, then 1 s
        {170, "CloseHint"},
        {170, "CloseBar"},
    };
    EXPECT_EQ(Since(flow.shown, t0), expected);
    EXPECT_NEAR((end - t0) / TestSupport::kFrame, 200, 1);  // the fade back takes its second
    EXPECT_FALSE(Flow::Loaded("mainmenu"));
    EXPECT_TRUE(Flow::Loaded("room_a"));
    EXPECT_EQ(Platform::SceneManager::GetActiveScene().Name(), "room_a");
    EXPECT_FALSE(flow.game->SceneManager->IsLoadingBaseScene());
}

// A start-up screen is replaced without a bar: it is unloaded, nothing remote is, the menu becomes active.
TEST(SceneManagerTest, FromDownloadToMainMenuWithoutHint) {
    Flow flow;
    flow.StartIn("download");
    bool done = false;
    Change(flow, "mainmenu", false, false, done);
    ASSERT_TRUE(flow.FramesUntilDone(done));
    EXPECT_FALSE(Flow::Loaded("download"));
    EXPECT_TRUE(Flow::Loaded("mainmenu"));
    EXPECT_EQ(Platform::SceneManager::GetActiveScene().Name(), "mainmenu");
    EXPECT_EQ(flow.shown, std::vector<Shown>{});
}

// Two changes asked for at once: the second waits, one warning a frame, and starts only once the first
// has closed its bar; the layout ends with the second scene alone.
TEST(SceneManagerTest, OverlappingChangesRunOneAfterTheOther) {
    Flow flow;
    flow.StartIn("mainmenu");
    Platform::LogCapture log;
    const double t0 = Platform::Time::timeAsDouble();
    bool first = false, second = false;
    Change(flow, "room_a", true, true, first);
    Change(flow, "room_b", true, true, second);
    ASSERT_TRUE(flow.FramesUntilDone(second, 900));
    EXPECT_TRUE(first);

    const auto shown = Since(flow.shown, t0);
    std::vector<std::string> order;
    for (const auto& s : shown)
        if (s.what.rfind("Bar", 0) != 0)
            order.push_back(s.what);
    // The second starts in the frame the first closes its bar and hint, so its fade replaces the first's
    // fade back before that shows.
    const std::vector<std::string> expected{"FadeIn",    "Hint Loading...", "ShowBar",         "FadeIn",
                                            "CloseHint", "CloseBar",        "Hint Loading...", "ShowBar",
                                            "FadeOut",   "CloseHint",       "CloseBar"};
    EXPECT_EQ(order, expected);
    // The second waited from its start to the first's end of bar and hint, 170 frames.
    EXPECT_EQ(CountLines(log, LogLevel::Warning, "Base transition already in process, waiting..."), 170u);
    EXPECT_FALSE(Flow::Loaded("mainmenu"));
    EXPECT_FALSE(Flow::Loaded("room_a"));
    EXPECT_EQ(Flow::LoadedCount("room_b"), 1);
    EXPECT_EQ(Platform::SceneManager::GetActiveScene().Name(), "room_b");
}

// Two quick requests of one overlay load it once; a request while it is up is ignored too.
TEST(SceneManagerTest, ASecondLoadOfAnOverlayIsIgnored) {
    for (const std::string name : {"Quest", "Settings"}) {
        SCOPED_TRACE(name);
        Flow flow;
        flow.StartIn("mainmenu");
        Platform::LogCapture log;
        auto& scenes = *flow.game->SceneManager;
        scenes.LoadOverlayScene(name, 0);
        scenes.LoadOverlayScene(name, 0);
        flow.Frames(10);
        scenes.LoadOverlayScene(name, 0);
        flow.Frames(10);
        EXPECT_EQ(Flow::LoadedCount(name), 1);
        EXPECT_EQ(flow.builds[name], 1);
        EXPECT_EQ(CountLines(log, LogLevel::Info, "Overlay " + name + " already loaded or loading, ignored"),
                  2u);
        EXPECT_EQ(Platform::SceneManager::GetActiveScene().Name(), "mainmenu");

        // Once unloaded it loads again.
        scenes.UnLoadOverlayScene(name, 0);
        flow.Frames(5);
        EXPECT_EQ(Flow::LoadedCount(name), 0);
        scenes.LoadOverlayScene(name, 0);
        flow.Frames(10);
        EXPECT_EQ(Flow::LoadedCount(name), 1);
    }
}

// A remote overlay whose load fails leaves nothing behind, logs an error, and the next request loads it.
TEST(SceneManagerTest, AFailedOverlayLoadCanBeRetried) {
    Flow flow;
    flow.StartIn("mainmenu");
    Platform::LogCapture log;
    auto& scenes = *flow.game->SceneManager;
    flow.source->failing = {"Store"};
    scenes.LoadOverlayScene("Store", 0);
    flow.Frames(10);
    EXPECT_FALSE(scenes.HasOverlay("Store"));
    EXPECT_FALSE(Flow::Loaded("Store"));
    EXPECT_EQ(CountLines(log, LogLevel::Error, "Overlay Store failed to load: no content for Store"), 1u);

    scenes.UnLoadOverlayScene("Store", 0);
    flow.Frames(2);
    EXPECT_EQ(CountLines(log, LogLevel::Warning, "does not contain key Store"), 1u);

    flow.source->failing.clear();
    scenes.LoadOverlayScene("Store", 0);
    flow.Frames(10);
    EXPECT_TRUE(scenes.HasOverlay("Store"));
    EXPECT_TRUE(Flow::Loaded("Store"));
}

// A base scene that does not come up still finishes the change, without "100%", reports it, and the
// next change runs normally.
TEST(SceneManagerTest, AFailedBaseSceneFinishesTheChangeAndReportsIt) {
    struct Case {
        std::string name;
        std::string scene;  // failing by the source, or not registered at all (a room id nobody knows)
        std::string error;
    };
    const std::vector<Case> cases{
        {"content missing", "room_a", "Base scene room_a failed to load: no content for room_a"},
        {"unknown room id", "room_x", "Base scene room_x failed to load: scene 'room_x' is not registered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Flow flow;
        flow.StartIn("mainmenu");
        flow.source->failing = {"room_a"};
        Platform::LogCapture log;
        bool done = false;
        auto result = std::make_shared<Scenes::BaseSceneResult>();
        Change(flow, c.scene, true, true, done, result);
        ASSERT_TRUE(flow.FramesUntilDone(done));
        EXPECT_TRUE(result->failed);
        EXPECT_EQ(CountLines(log, LogLevel::Error, c.error), 1u);
        std::vector<std::string> last;
        for (const auto& s : flow.shown)
            last.push_back(s.what);
        ASSERT_GE(last.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(last.end() - 3, last.end()),
                  (std::vector<std::string>{"FadeOut", "CloseHint", "CloseBar"}));
        for (const auto& s : last)
            EXPECT_EQ(s.find("100%"), std::string::npos) << s;
        EXPECT_FALSE(flow.game->SceneManager->IsLoadingBaseScene());
        EXPECT_FALSE(flow.game->SceneManager->CurrentBaseScene().IsValid());

        flow.source->failing.clear();
        done = false;
        result = std::make_shared<Scenes::BaseSceneResult>();
        Change(flow, "room_b", false, false, done, result);
        ASSERT_TRUE(flow.FramesUntilDone(done));
        EXPECT_FALSE(result->failed);
        EXPECT_EQ(Platform::SceneManager::GetActiveScene().Name(), "room_b");
    }
}

// The caller's delay does not hold the unload back.
TEST(SceneManagerTest, UnloadOfAnOverlayStartsAtOnce) {
    Flow flow;
    flow.StartIn("mainmenu");
    auto& scenes = *flow.game->SceneManager;
    scenes.LoadOverlayScene("Quest", 0);
    flow.Frames(10);
    ASSERT_TRUE(Flow::Loaded("Quest"));
    scenes.UnLoadOverlayScene("Quest", 0.5f);
    flow.Frames(2);
    EXPECT_FALSE(Flow::Loaded("Quest"));
    EXPECT_FALSE(scenes.HasOverlay("Quest"));
}

// A delayed load waits its delay and is kept meanwhile; cancelling drops the ones still waiting and
// leaves those already past their wait alone.
TEST(SceneManagerTest, CancellingDropsOnlyTheDelayedLoadsStillWaiting) {
    Flow flow;
    flow.StartIn("mainmenu");
    Platform::LogCapture log;
    auto& scenes = *flow.game->SceneManager;
    scenes.LoadOverlayScene("Quest", 0.5f);
    scenes.LoadOverlayScene("Store", 0.5f);
    EXPECT_TRUE(scenes.HasDelayedOverlayLoad("Quest"));
    EXPECT_TRUE(scenes.HasDelayedOverlayLoad("Store"));
    EXPECT_FALSE(scenes.HasDelayedOverlayLoad("Settings"));
    flow.Frames(10);
    EXPECT_FALSE(Flow::Loaded("Quest"));

    scenes.CancelDelayedOverlayLoads();
    EXPECT_FALSE(scenes.HasDelayedOverlayLoads());
    scenes.LoadOverlayScene("Settings", 0.5f);
    flow.Frames(20);
    EXPECT_FALSE(Flow::Loaded("Quest"));
    EXPECT_FALSE(Flow::Loaded("Store"));
    EXPECT_EQ(flow.builds["Quest"], 0);
    EXPECT_TRUE(Flow::Loaded("Settings"));  // asked for after the cancel
    EXPECT_FALSE(scenes.HasDelayedOverlayLoads());
    EXPECT_EQ(CountLines(log, LogLevel::Info, "Delayed load of overlay Quest was cancelled"), 1u);

    // A load already past its wait is not a delayed load any more: cancelling leaves it.
    scenes.LoadOverlayScene("Store", 0);
    scenes.CancelDelayedOverlayLoads();
    flow.Frames(10);
    EXPECT_TRUE(Flow::Loaded("Store"));
}

}  // namespace
}  // namespace FlowTest
