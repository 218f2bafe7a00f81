/*
 * Drives a QuestManager with full quest lists and single updates and checks the list it keeps, the
 * rows of the quest tracker and the treasure hunt map. Quests are built as JSON story variables,
 * the form in which the manager receives them, and Overlay supplies the scene objects it writes
 * to. The tests differ mainly in order: whether the overlay, the backend and Init come before or
 * after the data. An EngineScope opens each world first, because the overlay's objects are created
 * in it.
 */
#include "shell/managers/QuestManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/data/PlayerStateUpdate.h"
#include "backend/net/BackendObject.h"
#include "backend/net/Server.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "screens/HUDUI.h"
#include "screens/QuestUI.h"
#include "screens/TreasureHuntQuest.h"
#include "shell/managers/GameManager.h"
#include "tests/support/Frames.h"

namespace Harrowlane::Core::Managers {
namespace {

namespace D = Backend::Gloamkin::Data;
using Platform::GameObject;
using TestSupport::kFrame;
using Texts = std::vector<std::string>;

// Filled by position, so the field order matters: {"Two", "^Story", true} is a finished quest and
// {"Two", "^Story", false, true} a hidden one. The type carries its own "^", while Quest() puts
// one before the title.
struct Vars {
    std::string title;
    std::string type = "^Story";
    bool finished = false;
    bool hidden = false;
    nlohmann::json extra = nlohmann::json::object();
};

std::shared_ptr<D::QuestData> Quest(const std::string& id, const Vars& v,
                                    const std::string& storyId = "story_a") {
    auto quest = std::make_shared<D::QuestData>(id, storyId);
    // Starting from the extras lets the named fields win when both set the same key. The finished
    // and hidden keys are written only when asked for, so an ordinary quest goes in without them.
    nlohmann::json vars = v.extra;
    vars["title"] = "^" + v.title;
    vars["type"] = v.type;
    if (v.finished)
        vars["currentPath"] = {{"^->", "exit"}};
    if (v.hidden)
        vars["hideTracking"] = true;
    quest->StoryVars = vars.dump();
    return quest;
}

// The "ingame" overlay as far as quests go: the tracker and the HUD with its map of three digging spots.
class Overlay {
public:
    // Needs a live EngineScope. The members are plain pointers that Overlay never frees. The
    // button starts inactive, so "button" in Map() shows that the manager's work switched it on.
    Overlay() {
        GameObject& root = GameObject::Create("World UI");
        tracker = &root.AddComponent<QuestUI>();
        hud = &root.AddComponent<HUDUI>();
        map = &root.AddComponent<TreasureHuntQuest>();
        hud->treasureHunt = map;
        map->mapButton = &GameObject::Create("Map Button");
        map->mapButton->SetActive(false);
        for (int i = 0; i < 3; ++i)
            map->diggingLocations.emplace_back(&GameObject::Create("Spot " + std::to_string(i)));
    }
    // "id: title" for each row.
    Texts Rows() const {
        Texts rows;
        for (const auto& r : tracker->Rows())
            rows.push_back(r.id + ": " + r.title);
        return rows;
    }
    // One sign per spot in index order, so "button +-+" means the button is shown and only Spot 1,
    // the middle one, is off.
    std::string Map() const {
        std::string spots = map->mapButton->ActiveSelf() ? "button " : "no button ";
        for (const auto& spot : map->diggingLocations)
            spots += spot->ActiveSelf() ? '+' : '-';
        return spots;
    }

    QuestUI* tracker = nullptr;
    HUDUI* hud = nullptr;
    TreasureHuntQuest* map = nullptr;
};

// Titles are compared without the "^" that Quest() wrote: "^One" in the story variables has to
// come out as "One".
Texts Entries(const QuestManager& manager) {
    Texts entries;
    for (const auto& q : manager.Quests())
        entries.push_back(q.Id() + ": " + q.title);
    return entries;
}

TEST(QuestManagerTest, FullListTracksWhatIsNeitherHiddenNorFinished) {
    Platform::EngineScope engine;
    Overlay overlay;
    QuestManager manager;
    manager.Init(false);
    manager.OnPlayerQuestsData({Quest("q1", {"One"}), Quest("q2", {"Two", "^Story", true}),
                                Quest("q3", {"Three", "^Daily", false, true}),
                                Quest("q4", {"Four", "^Daily"})});
    EXPECT_EQ(Entries(manager), (Texts{"q1: One", "q4: Four"}));
    EXPECT_EQ(overlay.Rows(), (Texts{"q1: One", "q4: Four"}));
    // A second full list replaces the first instead of merging with it: q1 and q4 are not in it
    // and must go, and both quests it does bring are filtered out.
    manager.OnPlayerQuestsData(
        {Quest("q2", {"Two", "^Story", true}), Quest("q3", {"Three", "^Story", false, true})});
    EXPECT_TRUE(manager.Quests().empty());
    EXPECT_TRUE(overlay.Rows().empty());
}

// One update on a tracker that lists q1 ("One") and the treasure hunt th ("Dig").
TEST(QuestManagerTest, UpdateTable) {
    struct Case {
        const char* name;
        std::shared_ptr<D::QuestData> update;
        Texts entries;  // also the rows, unless rows is set
        std::optional<Texts> rows;
        std::string map;
        const char* added = nullptr;      // newQuest
        const char* completed = nullptr;  // completedQuest
    };
    const std::string start = "button +++";
    // All five fields are spelled out to reach extra. The spots count from zero, so dig_loc_1
    // turns off the middle one, giving "+-+".
    const Vars digLoc1Off{"Dig on", "^Story", false, false, {{"dig_loc_1", false}}};
    // A {} in the rows place is an empty optional, so the rows must equal the entries; Texts{}
    // would demand no rows at all. Note the contrast with a full list: a finished q2 is dropped
    // there, but as an update for an unknown id it is still added. Hiding also differs from
    // finishing: a listed quest that turns hidden keeps its old title and row, while one that
    // finishes is removed.
    const std::vector<Case> cases{
        {"a new quest is appended", Quest("q2", {"Two"}), {"q1: One", "th: Dig", "q2: Two"}, {}, start, "q2"},
        {"a new quest already finished still gets its row",
         Quest("q2", {"Two", "^Story", true}),
         {"q1: One", "th: Dig", "q2: Two"},
         {},
         start,
         "q2"},
        {"a new hidden quest is not tracked",
         Quest("q2", {"Two", "^Story", false, true}),
         {"q1: One", "th: Dig"},
         {},
         start},
        {"a new global quest is listed without a row",
         Quest("q2", {"Two", "^Global"}),
         {"q1: One", "th: Dig", "q2: Two"},
         Texts{"q1: One", "th: Dig"},
         start,
         "q2"},
        {"a listed quest takes the new title, row and entry",
         Quest("q1", {"One, later"}),
         {"q1: One, later", "th: Dig"},
         {},
         start},
        {"a listed quest that finishes goes",
         Quest("q1", {"One", "^Story", true}),
         {"th: Dig"},
         {},
         start,
         nullptr,
         "q1"},
        {"a listed quest turned hidden stays as it was",
         Quest("q1", {"One, hidden", "^Story", false, true}),
         {"q1: One", "th: Dig"},
         {},
         start},
        {"the treasure hunt moves its digging spots",
         Quest("th", digLoc1Off, "quest_treasure_hunt"),
         {"q1: One", "th: Dig on"},
         {},
         "button +-+"},
        {"the finished treasure hunt clears the map",
         Quest("th", {"Dig", "^Story", true}, "quest_treasure_hunt"),
         {"q1: One"},
         {},
         "no button +++",
         nullptr,
         "th"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh engine, overlay and manager for each case, so that newQuest, completedQuest and
        // the map carry nothing over from the case before.
        Platform::EngineScope engine;
        Overlay overlay;
        QuestManager manager;
        manager.Init(false);
        manager.OnPlayerQuestsData({Quest("q1", {"One"}), Quest("th", {"Dig"}, "quest_treasure_hunt")});
        ASSERT_EQ(overlay.Map(), start);
        manager.OnQuestUpdate(c.update);
        EXPECT_EQ(Entries(manager), c.entries);
        EXPECT_EQ(overlay.Rows(), c.rows.value_or(c.entries));
        EXPECT_EQ(overlay.Map(), c.map);
        // A null quest and a null expectation both become "", so a case that names neither also
        // checks that the update reported neither.
        EXPECT_EQ(manager.newQuest ? manager.newQuest->Id() : "", c.added ? c.added : "");
        EXPECT_EQ(manager.completedQuest ? manager.completedQuest->Id() : "", c.completed ? c.completed : "");
    }
}

// After a room change the tracker is rebuilt from the kept list: it shows what the last updates said.
TEST(QuestManagerTest, TrackerRebuiltAfterARoomChangeShowsTheLatestTexts) {
    Platform::EngineScope engine;
    Overlay overlay;
    QuestManager manager;
    manager.Init(false);
    manager.OnPlayerQuestsData({Quest("q1", {"Find the key"}), Quest("q2", {"Meet the smith"})});
    manager.OnQuestUpdate(Quest("q1", {"Open the gate"}));
    manager.OnQuestUpdate(Quest("q3", {"Catch a fish"}));
    // The same overlay stays and no list is sent again, so the kept quests must outlive Clear.
    // Each quest is expected once, so Init must not add its rows to old ones.
    manager.Clear();
    manager.Init(false);
    EXPECT_EQ(overlay.Rows(), (Texts{"q1: Open the gate", "q2: Meet the smith", "q3: Catch a fish"}));
}

// Here the data comes before any Init and before there is a tracker or HUD. The list must still
// take the update, and the later Init(false) brings both rows and map up to date from it.
TEST(QuestManagerTest, UpdatesWithoutATrackerOrHudAreKept) {
    Platform::EngineScope engine;
    QuestManager manager;
    manager.OnPlayerQuestsData({Quest("th", {"Dig"}, "quest_treasure_hunt")});
    manager.OnQuestUpdate(Quest("th", {"Dig on"}, "quest_treasure_hunt"));
    // A null update must be ignored: the entry from the line before is still expected below.
    manager.OnQuestUpdate(nullptr);
    Overlay overlay;
    manager.Init(false);
    EXPECT_EQ(overlay.Rows(), (Texts{"th: Dig on"}));
    EXPECT_EQ(overlay.Map(), "button +++");
}

// The player's quests arrive while the main menu waits for the game to start; the game start keeps them
// (through the same filter), and the tracker shows them once the world UI stands.
TEST(QuestManagerTest, AListThatArrivesBeforeTheGameStartsIsShown) {
    Platform::EngineScope engine;
    GameManager* game = GameManager::Instance();
    // The event reaches the manager through the backend object, so this must exist before
    // RaiseEvent. The wait below allows ten frames for the list to arrive.
    Backend::BackendObject::Create();
    auto state = std::make_shared<D::PlayerStateUpdate>();
    state->Quests = {Quest("q1", {"One"}), Quest("q2", {"Two", "^Story", true}),
                     Quest("q3", {"Three", "^Story", false, true})};
    Backend::Server::RaiseEvent(*state);
    ASSERT_TRUE(engine->StepUntil([&] { return !game->QuestManager->Quests().empty(); }, kFrame, 10));

    // The capture has to stand before Init(true) to hear its message. No overlay exists yet, which
    // is why the tracker is reported as null.
    Platform::LogCapture log;
    game->QuestManager->Init(true);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "====> QuestUI: null"));
    Overlay overlay;
    game->QuestManager->Init(false);
    EXPECT_EQ(overlay.Rows(), (Texts{"q1: One"}));
}

// The counterpart of the test above: with no backend object to supply the player's quests,
// Init(true) drops even a list that was handed to the manager directly.
TEST(QuestManagerTest, ANewGameWithoutABackendStartsEmpty) {
    Platform::EngineScope engine;
    Overlay overlay;
    QuestManager manager;
    manager.OnPlayerQuestsData({Quest("q1", {"One"})});
    manager.Init(true);
    EXPECT_TRUE(manager.Quests().empty());
    EXPECT_TRUE(overlay.Rows().empty());
}

}  // namespace
}  // namespace Harrowlane::Core::Managers
