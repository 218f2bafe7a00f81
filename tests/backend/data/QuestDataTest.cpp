// Dialogue and quest records, and the quest readers over the story variables.
#include "backend/data/QuestData.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"

#include <chrono>
#include <vector>

#include "RecordTesting.h"
#include "backend/data/DialogLine.h"
#include "backend/data/GetNpcDialog.h"
#include "backend/data/NpcDialog.h"
#include "backend/data/QuestEvent.h"
#include "backend/data/config/QuestConf.h"

namespace Backend::Gloamkin::Data {
namespace {

using Testing::EncodeHex;

// Runs with kRecordConf as the current configuration, which the base class installs before each
// test. There "q1" has default variables and "bare" has none, so what a "bare" quest answers comes
// from its own variables or from the reader's default.
class QuestDataTest : public Testing::RecordConfTest {
protected:
    // A quest of definition "bare" (no default variables) unless told otherwise.
    static QuestData Quest(const char* vars, const char* storyId = "bare") {
        // Built with the default constructor because the one taking ids sets StoryVars to "{}" and
        // stamps Created. Null vars have to leave StoryVars unset, which is a different input from
        // an empty document.
        QuestData quest;
        quest.Id = "instance";
        quest.StoryId = storyId;
        if (vars)
            quest.StoryVars = vars;
        return quest;
    }
};

// A reader looks in the quest's own variables first, then in those of its definition, then takes a
// default. The choice is made per variable: in "own value wins" the title, coins and type are the
// quest's, yet it is finished because the path "exit" still comes from "q1".
TEST_F(QuestDataTest, Readers) {
    struct Case {
        const char* name;
        const char* storyId;
        const char* vars;
        std::string title;
        QuestType type;
        bool finished;
        bool completed;
        std::int32_t coins;
    };
    // A marked text loses its whole first character, not just a "^": the multi-byte case drops
    // both bytes of one UTF-8 character. Its literal is split because a hex escape takes all the
    // hex digits that follow, so \xa7 would swallow "Caf". A type may be a name or a defined
    // number ("^3" is Daily); what matches neither gives Global. A title of 5 reads as empty text,
    // while coins of "lots" give the definition's 50.
    const std::vector<Case> cases{
        {"nothing anywhere", "bare", nullptr, "", QuestType::Global, false, false, 0},
        {"definition answers", "q1", "{}", "Lost cat", QuestType::Story, true, false, 50},
        {"own value wins", "q1", R"({"title": "^Found cat", "rewardCoins": 5, "type": "^Daily"})",
         "Found cat", QuestType::Daily, true, false, 5},
        {"names are case-sensitive", "bare", R"({"Title": "^No", "IsCompleted": true})", "",
         QuestType::Global, false, false, 0},
        {"only the marker", "bare", R"({"title": "^", "type": "^"})", "", QuestType::Global, false, false, 0},
        {"type by number", "bare", R"({"type": "^3"})", "", QuestType::Daily, false, false, 0},
        {"unknown type", "bare", R"({"type": "^Weekly"})", "", QuestType::Global, false, false, 0},
        {"undefined type number", "bare", R"({"type": "^77"})", "", QuestType::Global, false, false, 0},
        {"type names are case-sensitive", "bare", R"({"type": "^daily"})", "", QuestType::Global, false,
         false, 0},
        {"other path", "q1", R"({"currentPath": {"^->": "start"}})", "Lost cat", QuestType::Story, false,
         false, 50},
        {"path without member", "q1", R"({"currentPath": {}})", "Lost cat", QuestType::Story, false, false,
         50},
        {"completed", "bare", R"({"isCompleted": true, "currentPath": {"^->": "exit"}})", "",
         QuestType::Global, true, true, 0},
        {"malformed own text falls to the definition", "q1", "{not json", "Lost cat", QuestType::Story, true,
         false, 50},
        {"wrong kind falls to the definition", "q1", R"({"rewardCoins": "lots", "title": 5})", "",
         QuestType::Story, true, false, 50},
        {"unknown definition", "missing", R"({"title": "^X"})", "X", QuestType::Global, false, false, 0},
        {"multi-byte marker", "bare",
         "{\"title\": \"\xc2\xa7"
         "Caf\xc3\xa9\"}",
         "Caf\xc3\xa9", QuestType::Global, false, false, 0},
    };
    for (const auto& c : cases) {
        const auto quest = Quest(c.vars, c.storyId);
        EXPECT_EQ(quest.Title(), c.title) << c.name;
        EXPECT_EQ(quest.Type(), c.type) << c.name;
        // Finished means that the path is "exit"; completed is a flag of its own, so a quest can
        // be finished without being completed.
        EXPECT_EQ(quest.IsFinished(), c.finished) << c.name;
        EXPECT_EQ(quest.IsCompleted(), c.completed) << c.name;
        EXPECT_EQ(quest.RewardCoins(), c.coins) << c.name;
    }
}

TEST_F(QuestDataTest, CurrentPath) {
    struct Case {
        const char* vars;
        // Empty and absent differ: "" stands for a variable that is missing or not an object,
        // nullopt for an object without the "^->" member.
        std::optional<std::string> path;
    };
    const std::vector<Case> cases{{"{}", ""},
                                  {R"({"currentPath": {"^->": "exit"}})", "exit"},
                                  {R"({"currentPath": {}})", std::nullopt},
                                  {R"({"currentPath": "exit"})", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(Quest(c.vars).CurrentPath(), c.path) << c.vars;
}

TEST_F(QuestDataTest, RewardItems) {
    struct Case {
        const char* vars;
        std::vector<std::int32_t> items;
    };
    // Slots 1 to 3 are read in slot order, not in the order of the text: slots 3, 1, 2 holding 1,
    // 2, 3 come out as {2, 3, 1}. Ids of zero or below are skipped without leaving a gap, and
    // slots 0 and 4 are not read.
    const std::vector<Case> cases{
        {"{}", {}},
        {R"({"rewardItem2": 7})", {7}},
        {R"({"rewardItem1": -3, "rewardItem2": 0, "rewardItem3": 4})", {4}},
        {R"({"rewardItem3": 1, "rewardItem1": 2, "rewardItem2": 3})", {2, 3, 1}},
        {R"({"rewardItem4": 9, "rewardItem0": 9})", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Quest(c.vars).GetRewardItems(), c.items) << c.vars;
}

TEST_F(QuestDataTest, Tasks) {
    auto hunt = [](std::int32_t id, std::int32_t need, std::int32_t done) {
        return QuestTask{QuestTaskType::Hunt, QuestTaskAmount{id, need, done}, std::nullopt, std::nullopt};
    };
    auto visit = [](const char* npc) {
        return QuestTask{QuestTaskType::Visit, std::nullopt, std::nullopt, QuestTaskVisit{npc}};
    };
    struct Case {
        const char* name;
        const char* vars;
        std::vector<QuestTask> tasks;
    };
    // The kinds come out as Hunt, Catch, Collect, Find, Visit however the text orders them. One
    // pair of counts serves the whole quest: need 4 and done 1 appear in four of the five tasks,
    // and Visit carries none. A missing count reads as 0, like the done count in "hunt then
    // visit".
    const std::vector<Case> cases{
        {"none", "{}", {}},
        {"hunt then visit",
         R"({"objHuntId": 5, "objVisitId": "^elder", "objAmountNeed": 3})",
         {hunt(5, 3, 0), visit("elder")}},
        {"every kind in the fixed order, sharing the counts",
         R"({"objVisitId": "^v", "objFindNpcId": "^f", "objCollectId": 9, "objCatchId": 2, "objHuntId": 1,
             "objAmountNeed": 4, "objAmountDone": 1})",
         {hunt(1, 4, 1),
          QuestTask{QuestTaskType::Catch, QuestTaskAmount{2, 4, 1}, std::nullopt, std::nullopt},
          QuestTask{QuestTaskType::Collect, QuestTaskAmount{9, 4, 1}, std::nullopt, std::nullopt},
          QuestTask{QuestTaskType::Find, std::nullopt, QuestTaskFind{"f", 4, 1}, std::nullopt}, visit("v")}},
        {"markers only and non-positive ids give nothing",
         R"({"objHuntId": 0, "objCatchId": -1, "objFindNpcId": "^", "objVisitId": ""})",
         {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Quest(c.vars).GetTasks(), c.tasks) << c.name;
}

TEST_F(QuestDataTest, VariablesAreReadAfreshAndTheDefinitionIsKept) {
    auto quest = Quest(R"({"title": "^One"})", "q1");
    EXPECT_EQ(quest.Title(), "One");
    quest.StoryVars = R"({"title": "^Two"})";
    EXPECT_EQ(quest.Title(), "Two");

    quest.StoryVars.reset();
    EXPECT_EQ(quest.Title(), "Lost cat");
    // Replaces the current configuration after the quest has resolved "q1". The quest goes on with
    // the definition it already holds, while a record made now finds "Other". TearDown puts back
    // what was current before the test.
    Install(Testing::kOtherConf);
    EXPECT_EQ(quest.Title(), "Lost cat");
    EXPECT_EQ(Quest(nullptr, "q1").Title(), "Other");
}

TEST_F(QuestDataTest, UnknownDefinitionIsAnEntryOfItsOwn) {
    const auto a = Quest("{}", "missing");
    const auto b = Quest("{}", "missing");
    // For an id that is not configured, Config gives a definition carrying just that id. It is
    // built for the one record and kept by it, so two records with the same id hold different
    // objects while one record keeps getting the same.
    ASSERT_TRUE(a.Config() && b.Config());
    EXPECT_EQ(a.Config()->Id, std::optional<std::string>("missing"));
    EXPECT_FALSE(a.Config()->StoryVars.has_value());
    EXPECT_NE(a.Config(), b.Config());
    EXPECT_EQ(a.Config(), a.Config());
}

TEST_F(QuestDataTest, GetVarKinds) {
    // The type of the default selects the kind that is read and returned, hence the explicit
    // std::int32_t and StoryVariables below.
    const auto quest = Quest(R"({"flag": true, "n": 4, "s": "^x", "o": {"k": 1}})");
    EXPECT_TRUE(quest.GetVar("flag", false));
    EXPECT_TRUE(quest.GetVar("absent", true));
    EXPECT_EQ(quest.GetVar("n", std::int32_t{-1}), 4);
    // A text read through GetVar keeps its marker; GetVarString drops it.
    EXPECT_EQ(quest.GetVar("s", ""), "^x");
    EXPECT_EQ(quest.GetVarString("s", ""), "x");
    // The default loses its marker just as a stored text does, so it has to be passed with one; an
    // empty default stays empty.
    EXPECT_EQ(quest.GetVarString("absent", "^fallback"), "fallback");
    EXPECT_EQ(quest.GetVarString("absent", ""), "");
    EXPECT_EQ(quest.GetVar("o", StoryVariables()).GetInt("k"), std::optional<std::int32_t>(1));
    EXPECT_TRUE(quest.GetVar("absent", StoryVariables()).Empty());
}

TEST(QuestRecordsTest, BytesAndConstructors) {
    QuestData quest;
    // In the bytes, 22 04 opens field 4 with four bytes, 08 is field 1 inside it, and 88 a3 02 is
    // the varint of 37256, low seven bits first: 8 + 35 * 128 + 2 * 16384. The unset Id, StoryId
    // and StoryVars write nothing.
    quest.Created = *Common::DateTime::FromParts(2021, 1, 1);
    // Whole days: count 18628 (zig-zag 37256) and no unit.
    EXPECT_EQ(EncodeHex(quest), "22 04 08 88 a3 02");
    EXPECT_EQ(quest.MessageType(), 1200);

    const auto before = std::chrono::system_clock::now();
    const QuestData made("instance", "q1");
    EXPECT_EQ(made.Id, std::optional<std::string>("instance"));
    EXPECT_EQ(made.StoryId, std::optional<std::string>("q1"));
    EXPECT_EQ(made.StoryVars, std::optional<std::string>("{}"));
    const auto unixSeconds = made.Created.UnixTicks() / Common::DateTime::TicksPerSecond;
    const auto expected = std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count();
    EXPECT_NEAR(static_cast<double>(unixSeconds), static_cast<double>(expected), 5.0);
    {
        // The stamp is read off the engine's calendar, which tests pin and move with the manual clock.
        Platform::EngineScope engine;
        Platform::Time::SetUtcNow(std::chrono::sys_days{std::chrono::year{2022} / 5 / 6});
        engine->Step(2.5);
        EXPECT_EQ(QuestData("a", "q1").Created.ToString(), "2022-05-06T00:00:02.5");
    }

    const NpcDialog page("elder");
    EXPECT_EQ(page.MessageType(), 730);
    EXPECT_EQ(page.NpcId, std::optional<std::string>("elder"));
    EXPECT_TRUE(page.Lines.empty() && page.Options.empty());

    DialogLine line;
    // In the bytes, 12 00 and 12 01 61 are the two tags, 1a 04 the event, 2a 02 the room change
    // inside it and the last 12 00 its empty position.
    line.Tags = {"", "a"};
    line.Events = {std::make_shared<QuestEvent>()};
    line.Events[0]->ChangeRoom = std::make_shared<ChangeRoom>();
    // An empty tag is still written; the nested room change carries its always-written position.
    EXPECT_EQ(EncodeHex(line), "12 00 12 01 61 1a 04 2a 02 12 00");

    GetNpcDialog talk;
    talk.NpcId = "elder";
    talk.HasStarted = true;
    EXPECT_EQ(EncodeHex(talk), "0a 05 65 6c 64 65 72 10 01");
}

TEST(QuestRecordsTest, DialogueRoundTrip) {
    NpcDialog page("elder");
    auto line = std::make_shared<DialogLine>();
    line->Text = "Hello";
    auto event = std::make_shared<QuestEvent>();
    event->StartQuest = std::make_shared<QuestData>();
    // This test installs no configuration and leaves StoryId unset, so the decoded title "T" rests
    // on the StoryVars carried in the bytes.
    event->StartQuest->StoryVars = R"({"title": "^T"})";
    event->UpdateNpcs = {std::make_shared<NpcData>()};
    event->XpReward = 10;
    line->Events = {event};
    page.Lines = {line};
    page.Options = {"Yes", ""};
    const auto decoded = Testing::RoundTrip(page);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->Lines.size(), 1u);
    ASSERT_EQ(decoded->Lines[0]->Events.size(), 1u);
    const auto& decodedEvent = *decoded->Lines[0]->Events[0];
    ASSERT_TRUE(decodedEvent.StartQuest);
    EXPECT_EQ(decodedEvent.StartQuest->Title(), "T");
    EXPECT_EQ(decodedEvent.UpdateNpcs.size(), 1u);
    EXPECT_EQ(decodedEvent.XpReward, 10);
    EXPECT_EQ(decoded->Options, (std::vector<std::string>{"Yes", ""}));
}

}  // namespace
}  // namespace Backend::Gloamkin::Data
