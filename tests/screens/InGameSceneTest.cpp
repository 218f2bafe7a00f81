// The world UI "ingame" as its builder makes it, driven through the event system as a finger drives it:
// the joystick and the sprint button on either side, the interaction list's buttons, the tracker's rows
// and the treasure-hunt map.
#include "screens/InGameScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/SceneManager.h"
#include "screens/HUDUI.h"
#include "screens/InteractionUI.h"
#include "screens/QuestUI.h"
#include "screens/TreasureHuntQuest.h"
#include "shell/controls/PlayerControllerControl.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/QuestManager.h"
#include "shell/managers/UIManager.h"
#include "tests/support/UiFixture.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using namespace UiTest;
using Harrowlane::Core::Data::QuestUIData;
using Harrowlane::Core::Managers::GameManager;
using Texts = std::vector<std::string>;

QuestUIData Quest(const std::string& id, const std::string& title, const std::string& type = "^Story",
                  const std::string& storyId = "story_a", nlohmann::json vars = nlohmann::json::object()) {
    auto quest = std::make_shared<D::QuestData>(id, storyId);
    vars["title"] = "^" + title;
    vars["type"] = type;
    quest->StoryVars = vars.dump();
    return QuestUIData(quest);
}

// The overlay loaded as a scene (its objects wake once the builder is done, as when the content brings
// it), on a 1920 x 1080 screen with the event system.
class InGame : public UiWorld {
public:
    InGame() {
        InGameScene::Register();
        // The same builder under a built-in name: no content catalog needed.
        SceneManager::Register("world-ui", &InGameScene::Build);
        SceneManager::LoadSceneAsync("world-ui", LoadSceneMode::Additive);
        Step(2);
        hud = FindObjectOfType<HUDUI>();
        interactions = FindObjectOfType<InteractionUI>();
        tracker = FindObjectOfType<QuestUI>();
    }

    static Rect ScreenRectOf(const char* name) {
        GameObject* object = GameObject::Find(name);
        return object ? object->GetComponent<RectTransform>()->ScreenRect() : Rect{};
    }
    // Shown or hidden.
    static RectTransform& Container(const char* name) {
        for (GameObject* object : GameObject::All())
            if (object->Name() == name)
                return *object->GetComponent<RectTransform>();
        throw std::runtime_error(std::string("no ") + name);
    }
    // The labels of the container's children that are still active, top down.
    static Texts Labels(const char* container) {
        Texts texts;
        for (Transform* child : Container(container).GetGameObject().GetTransform().Children())
            if (child->GetGameObject().ActiveSelf())
                if (auto* label = child->GetGameObject().GetComponentInChildren<Text>())
                    texts.push_back(label->text());
        return texts;
    }
    static std::size_t Children(const char* container) {
        return Container(container).GetGameObject().GetTransform().ChildCount();
    }
    static bool Shown(const char* name) {
        GameObject* object = GameObject::Find(name);
        return object && object->ActiveInHierarchy();
    }

    HUDUI* hud = nullptr;
    InteractionUI* interactions = nullptr;
    QuestUI* tracker = nullptr;
};

// Each side puts the ring and the sprint button where the HUD's placement says, mirrored; the stick rests
// at the ring's centre and follows a finger, or the mouse, wherever the ring is.
TEST(InGameSceneTest, TheJoystickAndTheSprintButtonSitOnTheSettingsSide) {
    struct Case {
        const char* name;
        bool isLeft;
        Rect ring, sprint;  // screen pixels, origin bottom left
    };
    const Case cases[] = {
        {"left-handed", true, {62, 0, 378, 378}, {1620, 109, 186, 186}},
        {"right-handed", false, {1480, 0, 378, 378}, {114, 109, 186, 186}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InGame ui;
        ASSERT_NE(ui.hud, nullptr);
        ui.hud->UpdateJoystick(c.isLeft);
        EXPECT_EQ(InGame::ScreenRectOf("Joystick"), c.ring);
        EXPECT_EQ(InGame::ScreenRectOf("SprintButton"), c.sprint);

        // The knob (150 wide) travels 114 pixels from the ring's centre; a finger there pushes fully right
        // and takes the knob with it.
        const glm::vec2 finger = Center(c.ring) + glm::vec2(114, 0);
        ui.TouchFrame(TouchPhase::Began, finger);
        ui.TouchFrame(TouchPhase::Stationary, finger);
        EXPECT_EQ(ui.hud->joystick->Coordinate(), glm::vec2(1, 0));
        EXPECT_EQ(Center(InGame::ScreenRectOf("Knob")), finger);
        ui.TouchFrame(TouchPhase::Ended, finger);
        ui.Step();
        EXPECT_EQ(ui.hud->joystick->Coordinate(), glm::vec2(0, 0));
        EXPECT_EQ(Center(InGame::ScreenRectOf("Knob")), Center(c.ring));

        // The mouse, pressed on the ring's centre and dragged up, as a person at a desktop walks.
        ui.MouseTo(Center(c.ring));
        ui.MouseButton(true);
        ui.MouseTo(Center(c.ring) + glm::vec2(0, 114));
        ui.Step();
        EXPECT_EQ(ui.hud->joystick->Coordinate(), glm::vec2(0, 1));
        ui.MouseButton(false);
        ui.Step();
        EXPECT_EQ(ui.hud->joystick->Coordinate(), glm::vec2(0, 0));
    }
}

// Sprinting lasts while the button is held: lifting the finger ends it, and so does the HUD hiding under
// a held finger (whose lift then never reaches the button).
TEST(InGameSceneTest, TheSprintButtonSprintsWhileItIsHeld) {
    InGame ui;
    const glm::vec2 sprint = Center(InGame::ScreenRectOf("SprintButton"));
    MobileInputController& stick = *ui.hud->joystick;
    ui.TouchFrame(TouchPhase::Began, sprint);
    EXPECT_TRUE(stick.sprintPressed);
    ui.TouchFrame(TouchPhase::Stationary, sprint);
    EXPECT_TRUE(stick.sprintPressed);
    ui.TouchFrame(TouchPhase::Ended, sprint);
    EXPECT_FALSE(stick.sprintPressed);

    ui.hud->EnableUI(true);
    ui.TouchFrame(TouchPhase::Began, sprint);
    ASSERT_TRUE(stick.sprintPressed);
    ui.hud->EnableUI(false);
    EXPECT_FALSE(InGame::Shown("SprintButton"));
    EXPECT_FALSE(stick.sprintPressed);
    ui.hud->EnableUI(true);
    EXPECT_FALSE(stick.sprintPressed);
}

// The interaction list's buttons are widgets under the list, stacked top down, each tapped like any
// button; a removed one goes at once, a duplicate is refused, and Clear leaves nothing behind, not even
// buttons of a hidden list.
TEST(InGameSceneTest, InteractionButtonsAreWidgetsAPersonTaps) {
    InGame ui;
    Texts clicks;
    ui.interactions->Init({});
    ui.interactions->Enable(true);
    ui.interactions->AddInteractableObjectUI("keeper", "Talk to Keeper", [&] { clicks.push_back("keeper"); });
    ui.interactions->AddInteractableObjectUI("smith", "Talk to Smith", [&] { clicks.push_back("smith"); });
    ui.interactions->AddInteractableObjectUI("keeper", "Talk again", [&] { clicks.push_back("twice"); });
    ui.Step();
    EXPECT_EQ(InGame::Labels("InteractionList"), (Texts{"Talk to Keeper", "Talk to Smith"}));
    const Rect keeper = InGame::ScreenRectOf("InteractionButton_keeper");
    const Rect smith = InGame::ScreenRectOf("InteractionButton_smith");
    EXPECT_GT(keeper.y, smith.y);  // the first one on top

    ui.Tap(Center(smith));
    ui.Tap(Center(keeper));
    EXPECT_EQ(clicks, (Texts{"smith", "keeper"}));

    ui.interactions->RemoveInteractableObjectUI("keeper");
    EXPECT_EQ(InGame::Labels("InteractionList"), (Texts{"Talk to Smith"}));
    ui.Step();
    EXPECT_EQ(InGame::ScreenRectOf("InteractionButton_smith"), keeper);  // moved up into the free place
    clicks.clear();
    ui.Tap(Center(keeper));
    EXPECT_EQ(clicks, (Texts{"smith"}));

    ui.interactions->Enable(false);
    ui.interactions->AddInteractableObjectUI("baker", "Talk to Baker", [] {});
    ui.interactions->Clear();
    ui.Step();
    EXPECT_EQ(InGame::Children("InteractionList"), 0u);
    EXPECT_TRUE(ui.interactions->Buttons().empty());
    EXPECT_FALSE(InGame::Shown("InteractionList"));
}

// A rebuild holds exactly the list's rows, whatever came before; single updates and removals reach their
// row; a global quest gets none.
TEST(InGameSceneTest, TrackerRowsFollowTheQuestList) {
    InGame ui;
    ui.tracker->AddQuestUIs({Quest("q1", "Find the well"), Quest("q2", "Feed the cat", "^Daily"),
                             Quest("g", "Everyone", "^Global")});
    EXPECT_EQ(InGame::Labels("QuestTracker"), (Texts{"Find the well", "Feed the cat"}));
    ui.Step();
    ui.tracker->AddQuestUIs({Quest("q2", "Feed the cat", "^Daily")});
    ui.tracker->AddQuestUIs({Quest("q2", "Feed the cat", "^Daily"), Quest("q3", "Mend the fence")});
    ui.Step();
    EXPECT_EQ(InGame::Labels("QuestTracker"), (Texts{"Feed the cat", "Mend the fence"}));
    EXPECT_EQ(InGame::Children("QuestTracker"), 2u);

    ui.tracker->UpdateQuestUI(Quest("q3", "Mend the fence (2/3)"));
    ui.tracker->RemoveQuestUI(Quest("q2", "Feed the cat", "^Daily"));
    ui.tracker->RemoveQuestUI(Quest("g", "Everyone", "^Global"));
    ui.Step();
    EXPECT_EQ(InGame::Labels("QuestTracker"), (Texts{"Mend the fence (2/3)"}));
    EXPECT_EQ(InGame::Children("QuestTracker"), 1u);
}

// The treasure hunt's row shows the map button; the button opens the map (the player stops and the
// world counts as covered), its close button closes it, and clearing the HUD takes the button away.
TEST(InGameSceneTest, TheMapButtonOpensTheTreasureMapAndItsCloseButtonClosesIt) {
    InGame ui;
    GameManager* game = GameManager::Instance();
    EXPECT_FALSE(InGame::Shown("MapButton"));
    ui.tracker->AddQuestUIs({Quest("t", "Dig", "^Story", "quest_treasure_hunt", {{"dig_loc_1", false}})});
    ui.Step();
    ASSERT_TRUE(InGame::Shown("MapButton"));
    EXPECT_FALSE(InGame::Shown("MapPanel"));

    ui.Tap(Center(InGame::ScreenRectOf("MapButton")));
    ASSERT_TRUE(InGame::Shown("MapPanel"));
    EXPECT_TRUE(game->UIManager->IsUIOverlayed());
    EXPECT_EQ((Texts{InGame::Shown("DigSpot0") ? "+" : "-", InGame::Shown("DigSpot1") ? "+" : "-",
                     InGame::Shown("DigSpot2") ? "+" : "-"}),
              (Texts{"+", "-", "+"}));
    // The map is modal: a tap on the joystick behind it does not reach the stick.
    ui.TouchFrame(TouchPhase::Began, Center(InGame::ScreenRectOf("Joystick")) + glm::vec2(180, 0));
    ui.TouchFrame(TouchPhase::Ended, Center(InGame::ScreenRectOf("Joystick")) + glm::vec2(180, 0));
    EXPECT_EQ(ui.hud->joystick->Coordinate(), glm::vec2(0, 0));

    ui.Tap(Center(InGame::ScreenRectOf("MapClose")));
    EXPECT_FALSE(InGame::Shown("MapPanel"));
    EXPECT_FALSE(game->UIManager->IsUIOverlayed());

    ui.hud->Clear();
    EXPECT_FALSE(InGame::Shown("MapButton"));
}

// The local avatar as far as movement goes.
struct Walker : Component, Harrowlane::Core::Managers::PlayerControllerControl {
    bool IsControlled() const override { return true; }
    void SetPlayerMovementEnable(bool enable) override { walks = enable; }
    bool walks = true;
};

// The treasure hunt finishing while its map is open closes the map as its close button does: the player
// walks again and the world is no longer covered; finishing it with the map shut leaves movement alone.
TEST(InGameSceneTest, FinishingTheTreasureHuntWithTheMapOpenLetsThePlayerWalk) {
    for (const bool open : {true, false}) {
        SCOPED_TRACE(open ? "map open" : "map shut");
        InGame ui;
        GameManager* game = GameManager::Instance();
        auto& walker = GameObject::Create("Avatar").AddComponent<Walker>();
        game->SetPlayerController(&walker);
        game->QuestManager->OnPlayerQuestsData({Quest("t", "Dig", "^Story", "quest_treasure_hunt").data});
        ui.Step();
        ASSERT_TRUE(InGame::Shown("MapButton"));
        if (open) {
            ui.Tap(Center(InGame::ScreenRectOf("MapButton")));
            ASSERT_TRUE(InGame::Shown("MapPanel"));
            ASSERT_FALSE(walker.walks);
        } else {
            walker.walks = false;  // held by something else: the map must not let the player go
        }

        game->QuestManager->OnQuestUpdate(
            Quest("t", "Dig", "^Story", "quest_treasure_hunt", {{"currentPath", {{"^->", "exit"}}}}).data);
        ui.Step();
        EXPECT_FALSE(InGame::Shown("MapPanel"));
        EXPECT_FALSE(InGame::Shown("MapButton"));
        EXPECT_EQ(walker.walks, open);
        EXPECT_EQ(game->UIManager->IsUIOverlayed(), false);
        EXPECT_TRUE(InGame::Labels("QuestTracker").empty());
    }
}

// The tracker's popups: the new quest's title and description, its icon for the treasure hunt alone;
// the completed quest's title; each close button hides its own, and Clear hides both.
TEST(InGameSceneTest, TheQuestPopupsShowTheQuestAndCloseByTheirButtons) {
    InGame ui;
    EXPECT_FALSE(ui.tracker->IsQuestUIOn());
    QuestUIData well =
        Quest("q1", "Find the well", "^Story", "story_a", {{"description", "^Somewhere east"}});
    QuestUIData hunt = Quest("t", "Dig", "^Story", "quest_treasure_hunt");
    ui.tracker->ShowNewQuest(well);
    ui.Step();
    ASSERT_TRUE(InGame::Shown("NewQuestPanel"));
    EXPECT_EQ(ui.tracker->newQuestTitle->text(), "New Quest: Find the well");
    EXPECT_EQ(ui.tracker->newQuestDescription->text(), "Somewhere east");
    EXPECT_FALSE(InGame::Shown("QuestIcon"));
    EXPECT_TRUE(ui.tracker->IsQuestUIOn());
    ui.tracker->ShowNewQuest(hunt);
    EXPECT_TRUE(InGame::Shown("QuestIcon"));
    ui.Step();
    ui.Tap(Center(InGame::ScreenRectOf("NewQuestClose")));
    EXPECT_FALSE(InGame::Shown("NewQuestPanel"));
    EXPECT_FALSE(ui.tracker->IsQuestUIOn());

    ui.tracker->ShowQuestCompleted(well);
    ui.Step();
    ASSERT_TRUE(InGame::Shown("QuestCompletePanel"));
    EXPECT_EQ(ui.tracker->questCompleteTitle->text(), "Find the well");
    ui.Tap(Center(InGame::ScreenRectOf("QuestCompleteClose")));
    EXPECT_FALSE(InGame::Shown("QuestCompletePanel"));

    ui.tracker->AddQuestUIs({well});
    ui.tracker->ShowNewQuest(hunt);
    ui.tracker->ShowQuestCompleted(well);
    ui.tracker->Clear();
    EXPECT_FALSE(ui.tracker->IsQuestUIOn());
    EXPECT_EQ(InGame::Labels("QuestTracker"), Texts{"Find the well"});
}

}  // namespace
