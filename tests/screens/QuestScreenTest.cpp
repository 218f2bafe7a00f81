// The quest journal as its scene builder makes it, over the loopback game server: the list by type and
// state, objective and reward lines, claims, and the rebuild on every quest update.
#include "screens/QuestScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/data/PlayerStateUpdate.h"
#include "backend/data/QuestData.h"
#include "screens/QuestScene.h"
#include "tests/screens/ScreenFixture.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using ScreenTest::Live;
using ScreenTest::Shown;
using ScreenTest::TextOf;
using Texts = std::vector<std::string>;
using QuestPtr = std::shared_ptr<D::QuestData>;

// Small on purpose: monster 1, item 5 and "keeper" have names, while the tests also use 9, 77 and
// "stranger", which are absent and must show as bare ids.
constexpr const char* kConf = R"json({
  "Main": {"GameVersion": "1.0.0"},
  "Monsters": [{"Type": 1, "Name": "Emberfox"}],
  "Items": [{"Id": 5, "Name": "Net"}],
  "Npcs": [{"Id": "keeper", "Name": "Keeper"}]
})json";

// A quest of a type ("Story", "Daily", "Global", "None") titled as its id, with more variables.
QuestPtr Quest(const std::string& id, const std::string& type,
               nlohmann::json vars = nlohmann::json::object()) {
    // The variables come by value, so the caller's JSON is untouched, and title, description and
    // type overwrite the same keys in it. Unlike the story variables themselves, the type argument
    // has no "^"; it is added here.
    auto quest = std::make_shared<D::QuestData>(id, "story_" + id);
    vars["title"] = "^" + id;
    vars["description"] = "^About " + id;
    vars["type"] = "^" + type;
    quest->StoryVars = vars.dump();
    return quest;
}
// Marks the story as ended, which is separate from isCompleted: the tests use isCompleted for a
// quest whose reward can be claimed, and a quest can carry both.
nlohmann::json Finished(nlohmann::json vars = nlohmann::json::object()) {
    vars["currentPath"] = {{"^->", "exit"}};
    return vars;
}

// Usable with or without a gtest fixture: Journal inherits it for one world per test, and the
// table tests make one for each row.
class JournalWorld : public ScreenTest::Screens {
public:
    JournalWorld() : Screens(kConf) { QuestScene::Register(); }

    // The quests are sent and given a frame before the scene loads, so the screen finds them when
    // it first builds its list. Call it before the other helpers, since it sets screen.
    QuestScreen& Open(std::vector<QuestPtr> quests) {
        D::PlayerStateUpdate state;
        state.Player = std::make_shared<D::PlayerData>();
        state.Quests = std::move(quests);
        Backend::Server::RaiseEvent(state);
        Frames(1);
        Load("quest-test", &QuestScene::Build);
        screen = Platform::FindObjectOfType<QuestScreen>();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    // Raises the quest itself instead of a whole player state, so the quests from Open stay and
    // this one is added or replaces the one with its id.
    void Update(const QuestPtr& quest) {
        Backend::Server::RaiseEvent(*quest);
        Frames(2);
    }

    // The labels of a container's active children, top down.
    static Texts Labels(const char* container) {
        Texts texts;
        // An object marked for destruction can still be among the children, so without that check
        // rows from before a rebuild could be counted beside the new ones. Children without a
        // label are skipped.
        for (Platform::Transform* child : Live(container)->GetTransform().Children())
            if (child->GetGameObject().ActiveSelf() && !child->GetGameObject().IsDestroyRequested())
                if (auto* label = child->GetGameObject().GetComponentInChildren<Platform::UI::Text>())
                    texts.push_back(label->text());
        return texts;
    }
    // The reward lines as "title|amount", with "[items]" where the item heading stands.
    static Texts Rewards() {
        Texts texts;
        for (Platform::Transform* child : Live("RewardsContainer")->GetTransform().Children()) {
            Platform::GameObject& line = child->GetGameObject();
            if (!line.ActiveSelf() || line.IsDestroyRequested())
                continue;
            // A line is told by its component: whatever is active and has no QuestRewardItem
            // counts as the heading. An empty amount leaves the bar at the end, as in "Coins|".
            if (auto* item = line.GetComponent<QuestRewardItem>())
                texts.push_back(item->TitleText->text() + "|" + item->AmountText->text());
            else
                texts.push_back("[items]");
        }
        return texts;
    }
    std::string Selected() const {
        return screen->SelectedQuest() ? screen->SelectedQuest()->Id.value_or("") : "<none>";
    }
    // The index counts quest entries only, not section headings: in "Story", "s1", "Daily", "d1"
    // index 1 is d1. The tap goes through touch input at the entry's centre, so the entry must be
    // on screen.
    void TapEntry(std::size_t index) {
        ASSERT_LT(index, screen->QuestWidgets().size());
        QuestListItem* entry = screen->QuestWidgets()[index].Get();
        ASSERT_NE(entry, nullptr);
        TapAt(Platform::UI::Center(
            entry->GetGameObject().GetComponent<Platform::UI::RectTransform>()->ScreenRect()));
    }
    bool ClaimOn() const { return screen->ClaimRewardsButton->interactable; }

    // Null until Open; Selected, TapEntry and ClaimOn all read through it.
    QuestScreen* screen = nullptr;
};

class Journal : public ::testing::Test, public JournalWorld {};

TEST(JournalTable, ListsUnfinishedStoryAndEveryDailyQuest) {
    struct Case {
        const char* what;
        std::vector<QuestPtr> quests;
        Texts list;
        std::string selected;
    };
    // Finishing removes a story quest (s2) but not a daily one (d2). Story comes first although d1
    // was sent before s1, a section without entries has no heading, and the first entry listed is
    // the one selected.
    const Case cases[] = {
        {"both sections; finished story, global and typeless quests left out",
         {Quest("d1", "Daily"), Quest("s1", "Story"), Quest("s2", "Story", Finished()), Quest("g1", "Global"),
          Quest("d2", "Daily", Finished()), Quest("n1", "None")},
         {"Story", "s1", "Daily", "d1", "d2"},
         "s1"},
        {"daily quests only", {Quest("d1", "Daily")}, {"Daily", "d1"}, "d1"},
        {"nothing to list", {Quest("s2", "Story", Finished()), Quest("g1", "Global")}, {}, "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JournalWorld world;
        world.Open(c.quests);
        EXPECT_EQ(world.Labels("ListContainer"), c.list);
        EXPECT_EQ(world.Selected(), c.selected);
    }
}

// The counts are shared: need 3 and done 1 give "1 / 3" on four lines, while the visit line shows
// no count.
TEST_F(Journal, ObjectiveLinesNameWhatTheyAreAbout) {
    // One need and done count for every counted objective; names the configuration lacks show as ids.
    Open({Quest("s1", "Story",
                {{"objHuntId", 1},
                 {"objCatchId", 9},
                 {"objCollectId", 5},
                 {"objFindNpcId", "^keeper"},
                 {"objVisitId", "^stranger"},
                 {"objAmountNeed", 3},
                 {"objAmountDone", 1}}),
          Quest("d1", "Daily",
                Finished({{"objHuntId", 1}, {"objVisitId", "^keeper"}, {"objAmountNeed", 3}}))});
    EXPECT_EQ(TextOf("QuestTitle"), "s1");
    EXPECT_EQ(TextOf("QuestDescription"), "About s1");
    EXPECT_EQ(Labels("TasksContainer"),
              (Texts{"Defeat: 1 / 3 Emberfox", "Catch: 1 / 3 9", "Collect: 1 / 3 Net", "Find: 1 / 3 Keeper",
                     "Visit: stranger"}));
    // A finished daily quest stays listed and its objectives all read done.
    TapEntry(1);
    EXPECT_EQ(Selected(), "d1");
    // d1 has a need of 3 and no done count, so "Done!" follows from the quest being finished and
    // not from the numbers. Its two objectives give two lines.
    EXPECT_EQ(Labels("TasksContainer"), (Texts{"Done!", "Done!"}));
}

TEST(JournalTable, RewardLines) {
    struct Case {
        const char* what;
        nlohmann::json vars;
        Texts lines;
    };
    // An amount of 1 is left blank while 250 is shown. Items 1 and 3 are set without item 2, so a
    // gap must not end the item list, and the heading appears only when there are items.
    const Case cases[] = {
        {"one coin shows no amount", {{"rewardCoins", 1}}, {"Coins|"}},
        {"experience before coins", {{"rewardXp", 40}, {"rewardCoins", 250}}, {"XP|40", "Coins|250"}},
        {"items under their heading, an unknown one by its id",
         {{"rewardCoins", 250}, {"rewardItem1", 5}, {"rewardItem3", 77}},
         {"Coins|250", "[items]", "Net|", "77|"}},
        {"no rewards", nlohmann::json::object(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JournalWorld world;
        world.Open({Quest("s1", "Story", c.vars)});
        EXPECT_EQ(world.Rewards(), c.lines);
    }
}

TEST_F(Journal, AClaimPerPressOfACompletedQuest) {
    // s1 is selected on opening, being the first entry, so the claim button is on without a tap.
    Open({Quest("s1", "Story", {{"isCompleted", true}}), Quest("d1", "Daily")});
    EXPECT_TRUE(ClaimOn());
    Tap("ClaimRewardsButton");
    Tap("ClaimRewardsButton");
    EXPECT_TRUE(ClaimOn());
    // The server script answers a claim with nothing, so no update arrives between the presses and
    // the button stays on. Sent() returns only what came since its last call, which is why the
    // later check expects an empty list.
    EXPECT_EQ(Sent(), (Texts{"ClaimQuest s1", "ClaimQuest s1"}));
    // An uncompleted quest cannot be claimed.
    TapEntry(1);
    EXPECT_FALSE(ClaimOn());
    Tap("ClaimRewardsButton");
    EXPECT_EQ(Sent(), Texts{});
}

TEST_F(Journal, AnUpdateRebuildsAndSelectsTheFirstEntry) {
    Open({Quest("s1", "Story"), Quest("d1", "Daily", {{"isCompleted", true}})});
    // Moves to the claimable d1 first, so the update has both a selection and a live claim button
    // to reset.
    TapEntry(1);
    ASSERT_EQ(Selected(), "d1");
    Update(Quest("s2", "Story"));
    EXPECT_EQ(Labels("ListContainer"), (Texts{"Story", "s1", "s2", "Daily", "d1"}));
    EXPECT_EQ(Selected(), "s1");
    // s1 is not completed, so the button must follow the new selection and not keep the state it
    // had for d1.
    EXPECT_FALSE(ClaimOn());
}

// The last story quest, just claimed, comes back finished: the list empties, and the quest it showed must
// not stay selected with a live claim.
TEST_F(Journal, ARebuildWithNoEntriesSelectsNothing) {
    Open({Quest("s1", "Story", {{"isCompleted", true}})});
    ASSERT_TRUE(ClaimOn());
    // Same id, so this replaces s1. It is still marked completed, so the claim can go off only
    // because nothing is selected.
    Update(Quest("s1", "Story", Finished({{"isCompleted", true}})));
    EXPECT_EQ(Labels("ListContainer"), Texts{});
    EXPECT_EQ(Selected(), "<none>");
    EXPECT_FALSE(ClaimOn());
    // The detail view keeps what it showed.
    EXPECT_EQ(TextOf("QuestTitle"), "s1");
    // Forcing the button on lets the tap reach the screen's own handler, which must itself refuse
    // to claim without a selected quest.
    screen->ClaimRewardsButton->interactable = true;  // even a claim button left on sends nothing
    Tap("ClaimRewardsButton");
    EXPECT_EQ(Sent(), Texts{});
}

}  // namespace
