// The dialogue box of the world UI, driven as a person drives it (keys and taps through the engine's
// input) on pages delivered as the server's: the speaker and the typed text, the tags, the typing frame
// by frame, confirms, blank and last lines, the events a line hands on, and the choice of an answer.
#include "screens/DialogueUI.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "backend/data/GetNpcDialog.h"
#include "backend/data/SelectDialogOption.h"
#include "platform/engine/Log.h"
#include "screens/HUDUI.h"
#include "tests/screens/DialogueFixture.h"

namespace DialogueTest {
namespace {

using Platform::LogLevel;

std::string Typed(const std::string& typed, const std::string& rest) {
    return typed + std::string(DialogueUI::Invisible) + rest;
}

// Speaker and text: the part before the first ':' names the speaker unless it holds "hint" (ASCII, any
// case); only the part after it is typed, trimmed of Unicode white space.
TEST(DialogueUITest, TheSpeakerComesBeforeTheColon) {
    struct Case {
        const char* name;
        std::string text;
        bool nameShown;
        std::string speaker;
        std::string typed;
    };
    const Case cases[] = {
        {"speaker", "Bob: Hello", true, "Bob", "Hello"},
        {"hint", "Hint: Press F", false, "", "Press F"},
        {"hint in capitals", "HINT: Press F", false, "", "Press F"},
        {"hint inside a word", "Chintz: Nice", false, "", "Nice"},
        // A dotted capital I is no "i" in ASCII: a speaker, whatever the machine's language.
        {"not ascii", "H\xC4\xB0NT: Nice", true, "H\xC4\xB0NT", "Nice"},
        {"a second colon", "A: b: c", true, "A", "b"},
        {"no colon", "Hello", false, "", "Hello"},
        {"speaker trimmed", "  Old Bob \xC2\xA0: Hi", true, "Old Bob", "Hi"},
        {"text trimmed", "Bob:\xE3\x80\x80Hi\t ", true, "Bob", "Hi"},
        {"nothing after the colon", "Bob:", true, "Bob", "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box ui;
        ui.Open();
        ui.Deliver(Page({Line(c.text)}, {"Bye"}));
        ui.Frame(60);  // typed out
        EXPECT_EQ(Box::Active("NpcNameContainer"), c.nameShown);
        if (c.nameShown) {
            EXPECT_EQ(ui.box->NpcName->text(), c.speaker);
        }
        EXPECT_EQ(ui.Shown(), c.typed);
    }
}

// Each tag as it comes: what it logs, the characters it registers and the shop it names. Keys are exact;
// spaces and line breaks anywhere do not count.
TEST(DialogueUITest, TagsActByTheirKey) {
    struct Case {
        const char* name;
        Texts tags;
        Texts infos;  // "Display ..." and "Open shop" lines
        Texts warnings;
        Texts registered;
        std::optional<std::string> shop;
    };
    const Case cases[] = {
        {"mood", {"mood:keeper,happy"}, {"Display mood animation keeper,happy"}, {}, {"keeper"}, {}},
        {"mood without a name", {"mood:keeper"}, {"Display mood animation keeper"}, {}, {}, {}},
        {"emotion", {"emotion:keeper,sad"}, {"Display emotion keeper for sad"}, {}, {"keeper"}, {}},
        {"emotion malformed", {"emotion:keeper"}, {}, {"Emotion Tag not proper emotion:keeper"}, {}, {}},
        {"animation", {"animation:player,wave"}, {"Display animation  player for wave"}, {}, {"player"}, {}},
        {"animation malformed",
         {"animation:a,b,c"},
         {},
         {"animation  Tag not proper animation:a,b,c"},
         {},
         {}},
        {"hint", {"hint: Press F"}, {"Display hint :PressF"}, {}, {}, {}},
        {"cutscene", {"cutscene:intro"}, {"Display cutscene intro"}, {}, {}, {}},
        {"shop", {"SHOP:keeper"}, {"Open shop:  keeper"}, {}, {}, "keeper"},
        {"spaces and breaks", {" SH OP :\nkee per \r\n"}, {"Open shop:  keeper"}, {}, {}, "keeper"},
        {"shop without an id", {"SHOP:"}, {}, {"Shop tag without a shop id: no shop opens"}, {}, {}},
        {"keys are exact", {"shop:keeper", "Mood:keeper,happy"}, {}, {}, {}, {}},
        {"unknown key", {"colour:red"}, {}, {}, {}, {}},
        {"two colons", {"a:b:c"}, {}, {"Tag not proper a:b:c"}, {}, {}},
        {"no colon", {"mood"}, {}, {"Tag not proper mood"}, {}, {}},
        {"registered once",
         {"mood:keeper,happy", "animation:keeper,wave", "emotion:player,calm"},
         {"Display mood animation keeper,happy", "Display animation  keeper for wave",
          "Display emotion player for calm"},
         {},
         {"keeper", "player"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box ui;
        ui.Open();
        Platform::LogCapture log;
        ui.Deliver(Page({Line("Keeper: Hi", c.tags)}, {"Bye"}));
        Texts infos;
        for (const std::string& line : log.Texts(LogLevel::Info))
            if (line.starts_with("Display") || line.starts_with("Open shop"))
                infos.push_back(line);
        EXPECT_EQ(infos, c.infos);
        EXPECT_EQ(log.Texts(LogLevel::Warning), c.warnings);
        EXPECT_EQ(ui.box->EmotedNpcs(), c.registered);
        EXPECT_EQ(Backend::Server::Store()->OpenShopId, c.shop);
        // The line shows whatever its tags were.
        EXPECT_EQ(ui.Shown(), "Hi");
    }
}

// A line without tags keeps the list of the line before; a tagged line starts a new one.
TEST(DialogueUITest, ALineWithoutTagsKeepsTheRegisteredCharacters) {
    Box ui;
    ui.Open();
    ui.Deliver(Page({Line("Keeper: Hi", {"mood:keeper,happy"}), Line("Keeper: So"),
                     Line("Keeper: Well", {"emotion:player,calm"})},
                    {"Bye"}));
    EXPECT_EQ(ui.box->EmotedNpcs(), Texts{"keeper"});
    ui.Confirm();
    EXPECT_EQ(ui.Shown(), "So");
    EXPECT_EQ(ui.box->EmotedNpcs(), Texts{"keeper"});
    ui.Confirm();
    EXPECT_EQ(ui.box->EmotedNpcs(), Texts{"player"});
}

// What the label shows frame by frame while a line types, and for how many frames (each wait is four),
// in both modes: word-wise types the first word (at most ten letters) and then shows the line; letter by
// letter waits after every character. Characters are code points: a multi-byte one is never cut.
TEST(DialogueUITest, TypingShowsTheLineFrameByFrame) {
    using Mode = DialogueUI::AnimationType;
    using Frames = std::vector<std::pair<std::string, int>>;  // text, frames it stays; the last stays
    struct Case {
        const char* name;
        Mode mode;
        std::string text;
        Frames frames;
    };
    constexpr int W = kFramesPerCharacter;
    const std::string e = "\xC3\xA9";         // é
    const std::string euro = "\xE2\x82\xAC";  // €
    const Case cases[] = {
        {"word: empty", Mode::OneWord_Sentence, "", {{"...", 0}}},
        {"word: one character", Mode::OneWord_Sentence, "A", {{"A", 0}}},
        {"word: no space", Mode::OneWord_Sentence, "Hi", {{"Hi", 0}}},
        {"word: two words",
         Mode::OneWord_Sentence,
         "Hello there",
         {{Typed("H", "ello there"), W},
          {Typed("He", "llo there"), W},
          {Typed("Hel", "lo there"), W},
          {Typed("Hell", "o there"), W},
          {"Hello there", 0}}},
        {"word: first word of 10",
         Mode::OneWord_Sentence,
         "abcdefghij k",
         {{Typed("a", "bcdefghij k"), W},
          {Typed("ab", "cdefghij k"), W},
          {Typed("abc", "defghij k"), W},
          {Typed("abcd", "efghij k"), W},
          {Typed("abcde", "fghij k"), W},
          {Typed("abcdef", "ghij k"), W},
          {Typed("abcdefg", "hij k"), W},
          {Typed("abcdefgh", "ij k"), W},
          {Typed("abcdefghi", "j k"), W},
          {"abcdefghij k", 0}}},
        {"word: first word of 11",
         Mode::OneWord_Sentence,
         "abcdefghijk l",
         {{Typed("a", "bcdefghijk l"), W},
          {Typed("ab", "cdefghijk l"), W},
          {Typed("abc", "defghijk l"), W},
          {Typed("abcd", "efghijk l"), W},
          {Typed("abcde", "fghijk l"), W},
          {Typed("abcdef", "ghijk l"), W},
          {Typed("abcdefg", "hijk l"), W},
          {Typed("abcdefgh", "ijk l"), W},
          {Typed("abcdefghi", "jk l"), W},
          {Typed("abcdefghij", "k l"), W},
          {"abcdefghijk l", 0}}},
        {"word: multi-byte",
         Mode::OneWord_Sentence,
         "h" + e + "l " + euro,
         {{Typed("h", e + "l " + euro), W}, {Typed("h" + e, "l " + euro), W}, {"h" + e + "l " + euro, 0}}},
        {"letters: empty", Mode::LetterByLetter, "", {{"...", 0}}},
        {"letters: one character", Mode::LetterByLetter, "A", {{Typed("A", ""), W}, {"A", 0}}},
        {"letters: two", Mode::LetterByLetter, "Hi", {{Typed("H", "i"), W}, {Typed("Hi", ""), W}, {"Hi", 0}}},
        {"letters: a space waits too",
         Mode::LetterByLetter,
         "a b",
         {{Typed("a", " b"), W}, {Typed("a ", "b"), W}, {Typed("a b", ""), W}, {"a b", 0}}},
        {"letters: multi-byte",
         Mode::LetterByLetter,
         e + euro,
         {{Typed(e, euro), W}, {Typed(e + euro, ""), W}, {e + euro, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box ui;
        ui.box->textAnimationType = c.mode;
        ui.Open();
        ui.Deliver(Page({Line("Keeper: " + c.text)}, {"Bye"}));
        Frames seen{{ui.Shown(), 1}};
        int typingFrames = ui.box->IsTyping() ? 1 : 0;
        for (int i = 0; i < 60; ++i) {
            ui.Frame();
            typingFrames += ui.box->IsTyping() ? 1 : 0;
            if (ui.Shown() == seen.back().first)
                ++seen.back().second;
            else
                seen.emplace_back(ui.Shown(), 1);
        }
        seen.back().second = 0;
        EXPECT_EQ(seen, c.frames);
        int waits = 0;
        for (const auto& [text, frames] : c.frames)
            waits += frames;
        EXPECT_EQ(typingFrames, waits);
        EXPECT_FALSE(ui.box->IsTyping());
    }
}

// Confirms, from opening to the answers: one before the first page ends the dialogue (the page after it
// is dropped); while typing one completes the line; then each moves on; on the answers one only warns.
TEST(DialogueUITest, ConfirmsCompleteTypingThenMoveOn) {
    Box ui;
    ui.Open();
    EXPECT_TRUE(ui.box->IsDialogueActive());
    EXPECT_TRUE(Box::Active("DialogueMsgButton"));
    EXPECT_FALSE(ui.Walking());
    ui.Confirm(Platform::KeyCode::Space);
    EXPECT_FALSE(ui.box->IsDialogueActive());
    EXPECT_FALSE(Box::Active("DialogueMsgButton"));
    EXPECT_TRUE(ui.Walking());
    {
        Platform::LogCapture log;
        ui.Deliver(Page({Line("Keeper: Too late")}, {"Yes"}));
        EXPECT_TRUE(log.Contains(LogLevel::Info, "dialog: lines: 1, options: 1"));
        EXPECT_EQ(ui.box->Page(), nullptr);
        EXPECT_EQ(ui.Shown(), "");
    }

    ui.Open();
    ui.Deliver(Page({Line("Keeper: Hello there"), Line("Keeper: Second")}, {"Yes", "No"}));
    ASSERT_TRUE(ui.box->IsTyping());
    ui.Confirm(Platform::KeyCode::KeypadEnter);
    EXPECT_FALSE(ui.box->IsTyping());
    EXPECT_EQ(ui.Shown(), "Hello there");
    EXPECT_EQ(ui.box->CurrentLine(), 0);
    // The text box itself, tapped.
    ui.TapAt(Box::CentreOf("DialogueMsgButton"));
    EXPECT_EQ(ui.Shown(), "Second");
    EXPECT_EQ(ui.box->CurrentLine(), 1);
    ui.Confirm();
    EXPECT_EQ(ui.Shown(), "...");
    EXPECT_TRUE(ui.box->IsWaitingForOption());
    EXPECT_EQ(ui.AnswerLabels(), (Texts{"Yes", "No"}));
    Platform::LogCapture log;
    ui.Confirm();
    EXPECT_EQ(log.Texts(LogLevel::Warning), Texts{"Waiting for options to be selected"});
    EXPECT_EQ(ui.AnswerLabels(), (Texts{"Yes", "No"}));
    EXPECT_TRUE(ui.box->IsDialogueActive());
}

// Pages of blank lines, a last line naming a shop, no lines at all.
TEST(DialogueUITest, BlankLinesPassAndAPageWithoutOptionsEnds) {
    struct Case {
        const char* name;
        D::NpcDialog page;
        int confirms;
        bool ended;
        std::string shown;
        Texts answers;
        std::optional<std::string> shop;
    };
    const Case cases[] = {
        {"blank lines pass at once",
         Page({Line(""), Line(" \t"), Line("\xE3\x80\x80"), Line("Keeper: Here")}, {"Ok"}),
         0,
         false,
         "Here",
         {},
         {}},
        {"blank last line", Page({Line("Keeper: Hi"), Line("  ")}, {"Ok"}), 1, false, "...", {"Ok"}, {}},
        {"a shop on the blank last line",
         Page({Line("Keeper: Have a look"), Line("", {"SHOP:keeper"})}),
         2,
         true,
         "",
         {},
         "keeper"},
        {"an empty shop tag opens nothing",
         Page({Line("Keeper: Have a look"), Line("", {"SHOP:"})}),
         2,
         true,
         "",
         {},
         {}},
        {"no lines, two options", Page({}, {"Yes", "No"}), 0, false, "...", {"Yes", "No"}, {}},
        {"no lines, no options", Page({}), 0, true, "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Box ui;
        Platform::LogCapture log;
        ui.Open();
        ui.Deliver(c.page);
        for (int i = 0; i < c.confirms; ++i)
            ui.Confirm();  // the first completes the typing of "Have a look"
        ui.Frame(4);
        EXPECT_EQ(!ui.box->IsDialogueActive(), c.ended);
        // A shop whose screen does not load leaves the world uncovered.
        EXPECT_EQ(ui.Walking(), c.ended);
        if (!c.ended) {
            EXPECT_EQ(ui.Shown(), c.shown);
        }
        EXPECT_EQ(ui.AnswerLabels(), c.answers);
        EXPECT_EQ(Backend::Server::Store()->OpenShopId, c.shop);
        // The shop screen is not there yet: its load fails with a line, and the dialogue still ended.
        EXPECT_EQ(log.Contains("Store"), c.shop.has_value());
        if (c.ended) {
            EXPECT_FALSE(Box::Active("DialogueMsgButton"));
            EXPECT_TRUE(Platform::FindObjectOfType<HUDUI>()->IsShown());
        }
    }
}

// A line's events reach the data store as the server's would, in order: per event its quest, room
// change and item, then each character.
TEST(DialogueUITest, EventsAreRaisedInOrder) {
    Box ui;
    Texts raised;
    Backend::DataStore& store = *Backend::Server::Store();
    Platform::Subscriptions subs;
    subs += store.OnQuest.Subscribe([&](const auto& q) { raised.push_back("quest " + q->Id.value_or("")); });
    subs += store.OnChangeRoom.Subscribe(
        [&](const auto& r) { raised.push_back("room " + r->RoomId.value_or("")); });
    subs += store.OnItem.Subscribe([&](const auto& i) { raised.push_back("item " + i->Id.value_or("")); });
    subs += store.OnUpdateNpc.Subscribe(
        [&](const auto& n) { raised.push_back("npc " + n->Npc->Id.value_or("")); });

    auto first = std::make_shared<D::QuestEvent>();
    first->UpdateNpcs = {std::make_shared<D::NpcData>(), std::make_shared<D::NpcData>()};
    first->UpdateNpcs[0]->Id = "n1";
    first->UpdateNpcs[1]->Id = "n2";
    first->UpdateItem = std::make_shared<D::ItemData>();
    first->UpdateItem->Id = "i1";
    first->ChangeRoom = std::make_shared<D::ChangeRoom>();
    first->ChangeRoom->RoomId = "cave";
    first->StartQuest = std::make_shared<D::QuestData>("q1", "story");
    auto second = std::make_shared<D::QuestEvent>();
    second->UpdateItem = std::make_shared<D::ItemData>();
    second->UpdateItem->Id = "i2";
    auto line = Line("Keeper: Take these");
    line->Events = {first, second};

    ui.Open();
    ui.Deliver(Page({line}, {"Thanks"}));
    ui.Frame();
    EXPECT_EQ(raised, (Texts{"quest q1", "room cave", "item i1", "npc n1", "npc n2", "item i2"}));
}

// The answers: the first tap chooses; the others fade out over 0.5 s, the chosen one stays for 0.25 s,
// and only then SelectDialogOption goes out, once, however often the answers are tapped meanwhile. The
// server's next page brings new answers, which take a tap again.
TEST(DialogueUITest, TheFirstAnswerTappedIsTheOneSent) {
    Box ui(true);
    ASSERT_TRUE(ui.connected);
    ui.script->SetRule<D::GetNpcDialog>([](const D::GetNpcDialog&) {
        return TestPeers::RoomScript::Answers(Page({Line("Keeper: Well?")}, {"Left", "Middle", "Right"}));
    });
    ui.script->SetRule<D::SelectDialogOption>([](const D::SelectDialogOption& r) {
        return TestPeers::RoomScript::Answers(Page({}, {"After " + std::to_string(r.Index), "Again"}));
    });
    ui.Open();
    ASSERT_TRUE(ui.script->WaitForRequests(1));
    const auto asked = ui.script->RequestsOf<D::GetNpcDialog>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].NpcId, std::optional<std::string>("keeper"));
    EXPECT_TRUE(asked[0].HasStarted);
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return ui.box->Page() != nullptr; }, {.Delta = 0.0}));
    ui.Confirm();
    ASSERT_EQ(ui.AnswerLabels(), (Texts{"Left", "Middle", "Right"}));
    ui.Frame();  // laid out

    const auto answers = ui.Answers();
    const glm::vec2 middle = Box::CentreOf("DialogOption1");
    const glm::vec2 right = Box::CentreOf("DialogOption2");
    using Alphas = std::vector<float>;
    std::vector<Alphas> alphas;
    const auto note = [&] {
        alphas.push_back(
            {answers[0]->canvasGroup->alpha, answers[1]->canvasGroup->alpha, answers[2]->canvasGroup->alpha});
    };
    ui.TapAt(middle);  // the click comes with the finger's lift
    note();
    ui.TapAt(right);  // a second tap during the fade, on another answer
    note();
    ui.TapAt(middle);  // and on the same one: the fade is over, the hold starts
    note();
    EXPECT_EQ(alphas, (std::vector<Alphas>{{1, 1, 1}, {0.5f, 1, 0.5f}, {0, 1, 0}}));
    EXPECT_FALSE(answers[1]->canvasGroup->interactable);
    EXPECT_FALSE(answers[0]->canvasGroup->interactable);
    ui.Frame();
    EXPECT_FALSE(ui.script->WaitForRequests(2, std::chrono::milliseconds(100)));

    // The hold's end: sent, and the answers go.
    ui.Frame();
    ASSERT_TRUE(ui.script->WaitForRequests(2));
    ui.script->WaitForRequests(3, std::chrono::milliseconds(200));
    const auto chosen = ui.script->RequestsOf<D::SelectDialogOption>();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].Index, 1);
    EXPECT_EQ(chosen[0].NpcId, std::optional<std::string>("keeper"));
    EXPECT_EQ(ui.Shown(), "");

    // The next page's answers are live again.
    ASSERT_TRUE(TestSupport::FramesUntil(
        [&] {
            return ui.AnswerLabels() == Texts{"After 1", "Again"};
        },
        {.Delta = 0.0}));
    ui.Frame();
    ui.TapAt(Box::CentreOf("DialogOption1"));
    ui.Frame(6);
    ASSERT_TRUE(ui.script->WaitForRequests(3));
    EXPECT_EQ(ui.script->RequestsOf<D::SelectDialogOption>().back().Index, 1);
}

// Something to talk to that is no room character: the box says so and gives the player the world back.
TEST(DialogueUITest, OnlyARoomCharacterOpensADialogue) {
    struct Stranger : Platform::Component, Harrowlane::Core::Managers::NpcControl {};
    Box ui;
    auto& stranger = Platform::GameObject::Create("Stranger").AddComponent<Stranger>();
    Platform::LogCapture log;
    ui.game->UIManager->StartDialogue(stranger);
    ui.Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "A dialogue opens only with a room's character"));
    EXPECT_FALSE(ui.box->IsDialogueActive());
    EXPECT_FALSE(Box::Active("DialogueMsgButton"));
    EXPECT_TRUE(ui.Walking());
    EXPECT_TRUE(Platform::FindObjectOfType<HUDUI>()->IsShown());
}

// A silent character's dialogue runs with the box hidden; the keys still move it on to its end.
TEST(DialogueUITest, ASilentCharactersDialogueRunsHidden) {
    Box ui;
    ui.keeper->Config.IsSilent = true;
    ui.Open();
    EXPECT_TRUE(ui.box->IsDialogueActive());
    EXPECT_FALSE(Box::Active("DialogueMsgButton"));
    EXPECT_FALSE(Box::Active("ChoicePanel"));
    ui.Deliver(Page({Line("Keeper: ..."), Line("Keeper: Hm")}));
    ui.Confirm();
    EXPECT_EQ(ui.box->CurrentLine(), 1);
    ui.Confirm();
    EXPECT_FALSE(ui.box->IsDialogueActive());
    EXPECT_TRUE(ui.Walking());
}

// A dialogue cleared while a choice fades sends nothing: the conversation is gone.
TEST(DialogueUITest, AChoiceFadingWhenTheDialogueIsClearedSendsNothing) {
    Box ui(true);
    ASSERT_TRUE(ui.connected);
    ui.script->SetRule<D::GetNpcDialog>(
        [](const D::GetNpcDialog&) { return TestPeers::RoomScript::Answers(); });
    ui.script->SetRule<D::SelectDialogOption>(
        [](const D::SelectDialogOption&) { return TestPeers::RoomScript::Answers(); });
    ui.Open();
    ASSERT_TRUE(ui.script->WaitForRequests(1));
    ui.Deliver(Page({}, {"Yes", "No"}));
    ui.Frame();
    ui.TapAt(Box::CentreOf("DialogOption0"));
    ui.box->Clear();
    ui.Frame(10);
    EXPECT_FALSE(ui.script->WaitForRequests(2, std::chrono::milliseconds(200)));
}

}  // namespace
}  // namespace DialogueTest
