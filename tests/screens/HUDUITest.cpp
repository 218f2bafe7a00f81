// The HUD as the world UI stands it: its menu buttons tapped through the event system, its hide and
// show, and the pickup toasts from the data store's events, timed on the manual clock.
#include "screens/HUDUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "backend/net/DataStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/i18n/Localization.h"
#include "screens/ItemNotificationUI.h"
#include "tests/screens/ScreenWorld.h"

namespace ScreensTest {
namespace {

namespace D = Backend::Gloamkin::Data;
using Texts = std::vector<std::string>;

std::shared_ptr<D::ItemData> Item(int itemId, int amount) {
    auto item = std::make_shared<D::ItemData>();
    item->Id = "stack" + std::to_string(itemId);
    item->ItemId = itemId;
    item->Amount = amount;
    return item;
}

class Hud : public ScreenWorld {
public:
    explicit Hud(bool menuScreens = true) : ScreenWorld(menuScreens) {
        Platform::Localization::LoadTable(
            R"({"languages":[{"name":"English","terms":{"item_name_1":"Herb","item_name_2":"Net",
                "item_name_3":"Stone","item_name_4":"Shell"}}]})",
            "test");
        StandWorldUI();
        watch_ = engine_->OnLayout().Subscribe([this] {
            for (Transform* child : hud->ItemContainer->GetTransform().Children()) {
                auto* toast = child->GetGameObject().GetComponent<ItemNotificationUI>();
                if (toast && noted_.insert(toast->Serial()).second)
                    seen.emplace_back(toast->itemName->text(), Platform::Time::timeAsDouble());
            }
        });
    }

    static Backend::DataStore& Store() { return *Backend::Server::Store(); }

    // The labels of the toasts alive now, oldest first.
    Texts Toasts() const {
        Texts out;
        for (Transform* child : hud->ItemContainer->GetTransform().Children())
            if (auto* toast = child->GetGameObject().GetComponent<ItemNotificationUI>())
                if (!toast->GetGameObject().IsDestroyRequested())
                    out.push_back(toast->itemName->text());
        return out;
    }

    // Steps `seconds` of frames; the toasts that appeared meanwhile, with their time after t0 to a tenth.
    std::vector<std::pair<std::string, double>> Watch(double seconds, double t0) {
        const std::size_t from = seen.size();
        Step(static_cast<int>(std::lround(seconds / kFrame)));
        std::vector<std::pair<std::string, double>> out;
        for (std::size_t i = from; i < seen.size(); ++i)
            out.emplace_back(seen[i].first, std::round((seen[i].second - t0) * 10.0) / 10.0);
        return out;
    }

    // Every toast made so far, with the time of the frame it first appeared in.
    std::vector<std::pair<std::string, double>> seen;

    void StartBattle() {
        game->StartBattle();
        ASSERT_TRUE(StepUntil([&] { return game->UIManager->InBattle(); }));
    }
    // Ends the battle and steps to the frame the HUD is shown again; returns that time.
    double EndBattle() {
        game->EndBattle();
        EXPECT_TRUE(StepUntil([&] { return hud->IsShown(); }));
        return Platform::Time::timeAsDouble();
    }

private:
    std::set<std::uint64_t> noted_;
    Platform::Subscription watch_;
};

// Items gained in a battle are queued and shown after it, one each half second from the show.
TEST(HUDUITest, ItemsGainedInABattleToastHalfASecondApartAfterIt) {
    Hud ui;
    ui.StartBattle();
    for (int id : {1, 2, 3})
        Hud::Store().OnItemAdded.Raise(Item(id, id));
    EXPECT_TRUE(ui.Toasts().empty());
    EXPECT_EQ(ui.hud->PendingItemNotifications().size(), 3u);

    const double shown = ui.EndBattle();
    Platform::Audio::AudioRecorder sounds;
    const auto seen = ui.Watch(2.0, shown);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, double>>{
                        {"Herb x1", 0.5}, {"Net x2", 1.0}, {"Stone x3", 1.5}}));
    EXPECT_EQ(sounds.Take(), Texts(3, OneShot(AudioEventData::LargerItemPickup)));
    EXPECT_TRUE(ui.hud->PendingItemNotifications().empty());
}

// A battle that starts during the replay stops it: the item whose turn came is queued again at the end,
// nothing is lost or shown twice, and the next show replays the rest. Two shows replay side by side,
// each item still once.
TEST(HUDUITest, ABattleDuringTheReplayKeepsTheRestForTheNextShow) {
    Hud ui;
    ui.StartBattle();
    constexpr int kItems = 24;  // more than the replay gets through while the next battle loads
    for (int id = 1; id <= kItems; ++id)
        Hud::Store().OnItemAdded.Raise(Item(id, 1));
    double shown = ui.EndBattle();
    ASSERT_EQ(ui.Watch(0.6, shown).size(), 1u);
    ui.StartBattle();
    ui.Step(60);
    const auto& pending = ui.hud->PendingItemNotifications();
    ASSERT_GE(pending.size(), 2u);
    EXPECT_EQ(ui.seen.size() + pending.size(), static_cast<std::size_t>(kItems));
    // The item whose turn came once the battle was on went to the back.
    EXPECT_EQ(pending.front()->ItemId, pending.back()->ItemId + 1);

    shown = ui.EndBattle();
    ui.hud->EnableUI(true);  // a second show: a second replay takes turns with the first
    const auto rest = ui.Watch(0.5 * kItems, shown);
    EXPECT_TRUE(pending.empty());
    std::set<std::string> labels;
    for (const auto& [label, at] : ui.seen)
        labels.insert(label);
    EXPECT_EQ(labels.size(), static_cast<std::size_t>(kItems));
    EXPECT_EQ(ui.seen.size(), static_cast<std::size_t>(kItems));
    ASSERT_GE(rest.size(), 2u);
    EXPECT_EQ(rest[0].second, 0.5);
    EXPECT_EQ(rest[1].second, 0.5);
}

// A coin gain toasts only while the panel is on: under a menu screen (hidden) it is dropped, and does
// not come back with the next show. Item gains outside a battle toast at once, shown or not.
TEST(HUDUITest, CoinsToastOnlyWhileTheHudIsShown) {
    Hud ui;
    Platform::Audio::AudioRecorder sounds;
    Hud::Store().OnCoinsAdded.Raise(5);
    EXPECT_EQ(ui.Toasts(), Texts{"Coins x5"});
    EXPECT_EQ(sounds.Take(), Texts{OneShot(AudioEventData::CoinsPickup)});

    ui.hud->EnableUI(false);
    ui.Step(static_cast<int>(1.0 / kFrame));
    ui.Step(static_cast<int>(3.0 / kFrame));  // the first toast has gone
    Hud::Store().OnCoinsAdded.Raise(7);
    Hud::Store().OnItemAdded.Raise(Item(4, 2));
    EXPECT_EQ(ui.Toasts(), Texts{"Shell x2"});
    ui.hud->EnableUI(true);
    ui.Step(static_cast<int>(2.0 / kFrame));
    for (const auto& [label, at] : ui.seen)
        EXPECT_NE(label, "Coins x7");
    EXPECT_EQ(sounds.Take(), Texts{OneShot(AudioEventData::LargerItemPickup)});
}

// A toast stays its screen time, fades for the transition time and goes; it goes at once with its
// overlay.
TEST(HUDUITest, AToastGoesAfterItsTimeOrWithItsOverlay) {
    Hud ui;
    Hud::Store().OnItemAdded.Raise(Item(1, 1));
    ui.Step(static_cast<int>(2.4 / kFrame));
    EXPECT_EQ(ui.Toasts(), Texts{"Herb x1"});
    ui.Step(static_cast<int>(0.2 / kFrame));
    EXPECT_TRUE(ui.Toasts().empty());

    Hud::Store().OnItemAdded.Raise(Item(2, 1));
    ui.Step();
    ui.hud->ItemContainer->GetGameObject().SetActive(false);
    ui.hud->ItemContainer->GetGameObject().SetActive(true);
    EXPECT_TRUE(ui.Toasts().empty());
}

// Hiding starts the exit fade and switches the panel off after the transition time; a show within that
// time cancels the hide. The joystick and sprint button follow at once.
TEST(HUDUITest, AShowWithinTheTransitionKeepsTheHudShown) {
    Hud ui;
    ASSERT_TRUE(Hud::Shown("HUDPanel"));
    ui.hud->EnableUI(false);
    EXPECT_FALSE(Hud::Shown("Joystick"));
    EXPECT_FALSE(Hud::Shown("SprintButton"));
    EXPECT_TRUE(Hud::Shown("HUDPanel"));  // fading out
    ui.Step(static_cast<int>(0.3 / kFrame));
    ui.hud->EnableUI(true);
    ui.Step(static_cast<int>(1.0 / kFrame));
    EXPECT_TRUE(Hud::Shown("HUDPanel"));
    EXPECT_TRUE(Hud::Shown("Joystick"));

    ui.hud->EnableUI(false);
    ui.Step(static_cast<int>(0.45 / kFrame));
    EXPECT_TRUE(Hud::Shown("HUDPanel"));
    ui.Step(static_cast<int>(0.1 / kFrame));
    EXPECT_FALSE(Hud::Shown("HUDPanel"));
}

// The menu buttons sit in one row along the top, clear of the quest tracker and the map button, and
// the toasts stack at the bottom middle.
TEST(HUDUITest, Placements) {
    Hud ui;
    const char* row[] = {"SettingsButton", "SeasonPassButton", "InventoryButton",
                         "ShopButton",     "QuestButton",      "ExitToMenuButton"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(row[i]);
        const Rect r = GameObject::Find(row[i])->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_EQ(r, (Rect{640.0f + 164.0f * i, 950, 150, 90}));
    }
    const Rect toasts = GameObject::Find("ItemContainer")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(toasts, (Rect{700, 240, 520, 400}));
    EXPECT_FALSE(Hud::Shown("IntroductionPopup"));
}

// Each menu button hides the HUD, covers the world and has its screen load half a second later; the
// shop names the default shop first, and it and the quests click. While the HUD hides, no button does
// anything, so one screen opens.
TEST(HUDUITest, MenuButtonsOpenTheirScreenHalfASecondLater) {
    struct Case {
        const char* button;
        const char* scene;
        bool click;
        bool shop;
    };
    const Case cases[] = {
        {"SettingsButton", "Settings", false, false},   {"SeasonPassButton", "SeasonPass", false, false},
        {"InventoryButton", "Inventory", false, false}, {"ShopButton", "Store", true, true},
        {"QuestButton", "Quest", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Hud ui;
        Hud::Store().OpenShopId.reset();
        Platform::Audio::AudioRecorder sounds;
        ui.Tap(Hud::CenterOf(c.button));
        EXPECT_FALSE(ui.hud->IsShown());
        EXPECT_TRUE(ui.game->UIManager->IsUIOverlayed());
        EXPECT_TRUE(ui.Scenes().HasDelayedOverlayLoad(c.scene));
        EXPECT_EQ(Hud::Store().OpenShopId, c.shop ? std::optional<std::string>("default") : std::nullopt);
        // Another menu button and the exit, tapped while the HUD fades out, do nothing.
        const Case& other = cases[(&c - cases + 1) % std::size(cases)];
        ui.Tap(Hud::CenterOf(other.button));
        ui.Tap(Hud::CenterOf("ExitToMenuButton"));
        EXPECT_EQ(sounds.Take(), c.click ? Texts{OneShot(AudioEventData::ButtonClick)} : Texts{});
        ui.Step(static_cast<int>(0.2 / kFrame));  // a third of a second after the tap: still waiting
        EXPECT_FALSE(Hud::Loaded(c.scene));
        ui.Step(static_cast<int>(0.3 / kFrame));
        EXPECT_TRUE(Hud::Loaded(c.scene));
        for (const Case& other : cases) {
            if (&other != &c) {
                EXPECT_FALSE(Hud::Loaded(other.scene)) << other.scene;
            }
        }
        EXPECT_FALSE(ui.Scenes().HasDelayedOverlayLoads());
        EXPECT_TRUE(Hud::Loaded("world-ui"));  // the exit did not end the game
    }
}

// A screen that does not come up brings the HUD back, so the player is not left under a covered world
// with no button; a HUD cleared meanwhile (a battle) stays hidden.
TEST(HUDUITest, AScreenThatDoesNotComeUpBringsTheHudBack) {
    {
        Hud ui(false);
        Platform::LogCapture log;
        ui.Tap(Hud::CenterOf("InventoryButton"));
        ASSERT_FALSE(ui.hud->IsShown());
        ASSERT_TRUE(ui.StepUntil([&] { return ui.hud->IsShown(); }, 1.0));
        EXPECT_FALSE(ui.game->UIManager->IsUIOverlayed());
        EXPECT_TRUE(
            log.Contains(Platform::LogLevel::Warning, "Screen Inventory did not open; the HUD comes back"));
        ui.Tap(Hud::CenterOf("QuestButton"));  // the buttons answer again
        EXPECT_TRUE(ui.Scenes().HasDelayedOverlayLoad("Quest"));
    }
    Hud ui(false);
    ui.Tap(Hud::CenterOf("InventoryButton"));
    ui.hud->Clear();
    ui.Step(static_cast<int>(1.0 / kFrame));
    EXPECT_FALSE(ui.hud->IsShown());
}

}  // namespace
}  // namespace ScreensTest
