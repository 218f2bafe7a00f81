// The level-up view driven by taps: the preview of a chosen item and amount, the plus button stopping at
// the level cap, what confirm sends, the count-down of the gains after the reply, and what a hidden view,
// a refused upgrade or a reply for another monster leave behind.
#include "screens/monsters/MonstersLevelUpUI.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "backend/common/GameError.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "tests/screens/MonsterFixture.h"

namespace {

using namespace MonsterTest;
using D::Config::Conf;
using Harrowlane::Core::UI::LevelUpItemWidget;
using Harrowlane::Core::UI::MonstersLevelUpUI;
using Gains = std::array<std::string, 3>;

class LevelUpTest : public MonsterFixture {
public:
    // The view of the first squad monster.
    MonstersLevelUpUI& OpenView() {
        if (!screen)
            Open();
        TapCard(0);
        Tap("OpenLevelUp");
        view = Platform::FindObjectOfType<MonstersLevelUpUI>();
        EXPECT_NE(view, nullptr);
        return *view;
    }
    void Plus(int times) {
        for (int i = 0; i < times; ++i)
            Tap("PlusButton");
    }
    std::vector<LevelUpItemWidget*> Cells() const {
        std::vector<LevelUpItemWidget*> cells;
        for (auto* cell : view->ItemContainer->GetComponentsInChildren<LevelUpItemWidget>(false))
            if (!cell->GetGameObject().IsDestroyRequested())
                cells.push_back(cell);
        return cells;
    }
    Gains GainTexts() const {
        return {TextOf(view->UpgradedHP), TextOf(view->UpgradedATK), TextOf(view->UpgradedDef)};
    }
    static Gains Expected(std::int32_t rank, std::int32_t from, std::int32_t to) {
        const auto gain = [](std::int32_t d) { return d > 0 ? "+" + std::to_string(d) : std::string(); };
        return {gain(Conf::CalcHP(40, rank, to) - Conf::CalcHP(40, rank, from)),
                gain(Conf::CalcATK(12, rank, to) - Conf::CalcATK(12, rank, from)),
                gain(Conf::CalcDEF(9, rank, to) - Conf::CalcDEF(9, rank, from))};
    }
    bool BlockerShown() const { return view->touchBlockerImg->GetGameObject().ActiveSelf(); }

    // A Stonebeak (its stats are the ones its record carries).
    static MonsterPtr Carried(std::string id, std::int32_t hp, std::int32_t atk, std::int32_t def) {
        auto m = Monster(std::move(id), 3);
        m->Stats = {{D::Stat::HP, hp}, {D::Stat::ATK, atk}, {D::Stat::DEF, def}, {D::Stat::STA, 20}};
        m->CurrentStats = m->Stats;
        return m;
    }
    void AnswerWith(const MonsterPtr& monster, std::vector<std::shared_ptr<D::ItemData>> items) {
        script.SetRule<D::UpgradeMonsterLevel>([monster, items](const D::UpgradeMonsterLevel&) {
            D::UpgradeMonsterResult result;
            result.Monster = monster;
            result.AllItems = items;
            return TestPeers::RoomScript::Answers(result);
        });
    }

    MonstersLevelUpUI* view = nullptr;
};

// The preview of an amount of one kind of item: the level reached (never past the cap), its dot, the
// bar, the gains at that level and which buttons take taps.
TEST_F(LevelUpTest, ThePreviewOfAnAmount) {
    struct Case {
        const char* name;
        std::int32_t xp, rank, item, plus;
        const char* details;
        bool dot, plusOn, potentialOn;
        float progress, current;
        std::int32_t level, shown;
    };
    const Case cases[] = {
        {"no gain", 0, 0, 101, 0, "Lvl 1", false, true, false, 0.0f, 0.0f, 1, 1},
        {"no level", 0, 0, 101, 2, "Lvl 1", false, true, false, 200.0f / 300, 0.0f, 1, 1},
        {"one level", 0, 0, 101, 3, "Lvl 1 + <color=#41db35>1", true, true, false, 0.0f, 0.0f, 1, 2},
        {"past the cap", 20000, 0, 103, 1, "Lvl 9 + <color=#41db35>1", true, false, false, 1.0f, 1.0f, 9, 10},
        {"at the cap", 24300, 0, 101, 0, "Lvl 10", false, false, true, 1.0f, 1.0f, 10, 10},
        {"at rank 1", 24300, 1, 101, 1, "Lvl 10", false, true, false, 100.0f / 5700, 0.0f, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeliverItems({Item(c.item, 5)});
        Deliver({Monster("m0", 1, c.xp, c.rank)});
        OpenView();
        EXPECT_EQ(view->CurrentItemId(), c.item);
        Plus(c.plus);
        EXPECT_EQ(view->CurrentItemAmount(), c.plus);
        EXPECT_EQ(TextOf(view->Title), "Emberfox");
        EXPECT_EQ(TextOf(view->LevelStat),
                  std::to_string(c.level) + " / " + std::to_string(10 * c.rank + 10));
        EXPECT_EQ(TextOf(view->LevelStatDetailsPanel), c.details);
        if (!c.dot) {
            EXPECT_EQ(view->LevelStatDetailsPanel->color, Platform::UI::Colors::White);
        }
        EXPECT_EQ(view->minLevelDot->ActiveSelf(), c.dot);
        EXPECT_FLOAT_EQ(view->XPProgressFill->fillAmount(), c.progress);
        EXPECT_FLOAT_EQ(view->XPCurrentFill->fillAmount(), c.current);
        EXPECT_EQ(GainTexts(), Expected(c.rank, c.level, c.shown));
        EXPECT_EQ(view->PlusButton->interactable, c.plusOn);
        EXPECT_EQ(view->IncreasePotentialButton->interactable, c.potentialOn);
        EXPECT_EQ(view->ConfirmButton->interactable, c.plus > 0);
        EXPECT_EQ(view->MinusButton->interactable, c.plus > 0);
        EXPECT_EQ(view->Dots[0]->color, view->On);
        EXPECT_EQ(view->Dots[1]->color, c.rank >= 1 ? view->On : view->Off);
        Tap("BackButton");
        Tap("BackButton");
    }
}

// Adding stops at the first amount that reaches the cap, and never goes past what the player owns.
TEST_F(LevelUpTest, PlusStopsAtTheFirstAmountReachingTheCap) {
    DeliverItems({Item(102, 9), Item(101, 2)});
    Deliver({Monster("m0", 1, 20000)});  // level 9: 24300 is level 10, the cap
    OpenView();
    Tap(Cells()[1]->GetGameObject());  // 102, 2000 each
    Plus(6);
    EXPECT_EQ(view->CurrentItemAmount(), 3);
    EXPECT_EQ(TextOf(Cells()[1]->AmountText), "6");
    EXPECT_FALSE(view->PlusButton->interactable);
    EXPECT_EQ(TextOf(view->LevelStatDetailsPanel), "Lvl 9 + <color=#41db35>1");
    EXPECT_FLOAT_EQ(view->XPProgressFill->fillAmount(), 1.0f);

    Tap(Cells()[0]->GetGameObject());  // 101: everything available again
    EXPECT_EQ(view->CurrentItemId(), 101);
    EXPECT_EQ(view->CurrentItemAmount(), 0);
    Plus(4);
    EXPECT_EQ(view->CurrentItemAmount(), 2);
    EXPECT_EQ(TextOf(Cells()[0]->AmountText), "0");
    Tap("MinusButton");
    EXPECT_EQ(view->CurrentItemAmount(), 1);
}

// Only experience items with a definition take part; of an item id held in several stacks the last one
// counts. Without any, the hint shows and nothing can be added or confirmed.
TEST_F(LevelUpTest, TheItemsOnOffer) {
    DeliverItems({Item(999, 3), Item(201, 4), Item(102, 1), Item(101, 2), Item(101, 7)});
    Deliver(Team(1));
    OpenView();
    EXPECT_EQ(view->ItemsOwned(), (std::map<std::int32_t, std::int32_t>{{101, 7}, {102, 1}}));
    ASSERT_EQ(Cells().size(), 2u);
    EXPECT_EQ(TextOf(Cells()[0]->AmountText), "7");
    EXPECT_TRUE(Cells()[0]->Highlight->ActiveSelf());
    EXPECT_FALSE(Cells()[1]->Highlight->ActiveSelf());
    EXPECT_FALSE(Shown("HintPanel"));

    Tap("BackButton");
    Tap("BackButton");
    DeliverItems({Item(201, 4)});
    TapCard(0);
    Tap("OpenLevelUp");
    EXPECT_TRUE(Cells().empty());
    EXPECT_TRUE(Shown("HintPanel"));
    Plus(2);
    EXPECT_EQ(view->CurrentItemAmount(), 0);
    EXPECT_FALSE(view->ConfirmButton->interactable);
}

// Confirm sends the item and amount shown under the blocker; a second press while the reply is pending
// sends nothing more.
TEST_F(LevelUpTest, ConfirmSendsTheShownItemAndAmount) {
    RecordRequests();
    script.HoldAnswers();
    DeliverItems({Item(101, 5), Item(102, 2)});
    Deliver(Team(2));
    OpenView();
    Tap(Cells()[1]->GetGameObject());
    Plus(2);
    Tap("ConfirmButton");
    EXPECT_TRUE(view->IsPending());
    EXPECT_TRUE(BlockerShown());
    EXPECT_EQ(view->touchBlockerImg->color, MonstersLevelUpUI::BlockerColor);
    EXPECT_FALSE(view->ConfirmButton->interactable);
    view->OnLevelUp();
    SettleRequests(1);
    const auto sent = script.RequestsOf<D::UpgradeMonsterLevel>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].MonsterId, "m0");
    EXPECT_EQ(sent[0].ItemId, 102);
    EXPECT_EQ(sent[0].ItemAmount, 2);
}

// After a reply with gains of 5, 3 and 0 the gain texts count down one point a step (the first step
// takes its point at once), five steps of min(per point, maximum / 5) seconds, DEF's tween never
// playing; then the view starts over, unblocked.
TEST_F(LevelUpTest, TheCountDownOfTheGains) {
    AnswerWith(Carried("m0", 45, 13, 8), {Item(101, 4)});
    DeliverItems({Item(101, 5)});
    Deliver({Carried("m0", 40, 10, 8)});
    OpenView();
    view->animDurationPerStatPoint = 1.0f;
    view->maxAnimationDuration = 1.0f;  // 0.2 s a step
    Plus(1);
    Tap("ConfirmButton");
    std::vector<Gains> seen;
    std::vector<int> frames;
    bool defPlayed = false;
    ASSERT_TRUE(TestSupport::FramesUntil([&] {
        // From the frame after the reply the blocker is transparent and still blocks.
        if (view->IsCountingDown() && view->touchBlockerImg->color.a == 0.0f) {
            EXPECT_TRUE(BlockerShown());
            defPlayed = defPlayed || view->defTween->IsPlaying();
            if (seen.empty() || seen.back() != GainTexts()) {
                seen.push_back(GainTexts());
                frames.push_back(Platform::Time::frameCount());
            }
        }
        return !seen.empty() && !view->IsCountingDown();
    }));
    EXPECT_EQ(seen, (std::vector<Gains>{
                        {"+4", "+2", ""}, {"+3", "+1", ""}, {"+2", "", ""}, {"+1", "", ""}, {"", "", ""}}));
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_NEAR(frames[i] - frames[i - 1], 0.2 / TestSupport::kFrame, 1.0);
    EXPECT_FALSE(defPlayed);
    EXPECT_EQ(TextOf(view->BaseHP), "45");
    EXPECT_EQ(TextOf(view->BaseATK), "13");
    EXPECT_EQ(TextOf(view->BaseDef), "8");
    EXPECT_FALSE(BlockerShown());
    EXPECT_EQ(view->touchBlockerImg->color, MonstersLevelUpUI::BlockerColor);
    EXPECT_EQ(view->CurrentItemAmount(), 0);
    EXPECT_EQ(TextOf(Cells()[0]->AmountText), "4");
}

// A reply that changes no stat ends at once: the view starts over on the next frame.
TEST_F(LevelUpTest, AReplyWithoutGainsStartsOverAtOnce) {
    AnswerWith(Carried("m0", 45, 13, 8), {Item(101, 4)});
    DeliverItems({Item(101, 5)});
    Deliver({Carried("m0", 45, 13, 8)});
    OpenView();
    Plus(1);
    Tap("ConfirmButton");
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return !view->IsPending(); }));
    Frames(2);
    EXPECT_FALSE(view->IsCountingDown());
    EXPECT_FALSE(BlockerShown());
    EXPECT_EQ(view->CurrentItemAmount(), 0);
    EXPECT_EQ(GainTexts(), (Gains{"", "", ""}));
}

// What ends a wait without a count-down: a refused upgrade keeps the preview; a reply for another
// monster, or for none, refills the view with a warning. Either way the view is idle again.
TEST_F(LevelUpTest, RepliesThatEndTheWaitWithoutACountDown) {
    struct Case {
        const char* name;
        std::function<std::vector<TestPeers::Bytes>()> answer;
        std::int32_t amountAfter;
        const char* warning;
    };
    const Case cases[] = {
        {"refused",
         [] { return TestPeers::RoomScript::Answers(Backend::Common::Data::GameError("Not enough")); }, 2,
         "on error: Not enough"},
        {"another monster",
         [] {
             D::UpgradeMonsterResult result;
             result.Monster = Monster("m1", 2, 5000);
             result.AllItems = {Item(101, 5)};
             return TestPeers::RoomScript::Answers(result);
         },
         0, "not for the monster shown"},
        {"no monster",
         [] {
             D::UpgradeMonsterResult result;
             result.AllItems = {Item(101, 5)};
             return TestPeers::RoomScript::Answers(result);
         },
         0, "not for the monster shown"},
    };
    DeliverItems({Item(101, 5)});
    Deliver(Team(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.SetRule<D::UpgradeMonsterLevel>([&c](const D::UpgradeMonsterLevel&) { return c.answer(); });
        Platform::LogCapture log;
        OpenView();
        Plus(2);
        Tap("ConfirmButton");
        ASSERT_TRUE(TestSupport::FramesUntil([&] { return !view->IsPending(); }));
        Frames(3);
        EXPECT_FALSE(view->IsCountingDown());
        EXPECT_FALSE(BlockerShown());
        EXPECT_TRUE(view->ConfirmButton->interactable == (c.amountAfter > 0));
        EXPECT_EQ(view->CurrentItemAmount(), c.amountAfter);
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, c.warning));
        Tap("BackButton");
        Tap("BackButton");
    }
}

// A view hidden while it waits drops the wait: a reply arriving later changes nothing, and the view
// shows idle (unblocked, black at 0.6) when it opens again.
TEST_F(LevelUpTest, AHiddenViewDropsItsWaitAndShowsIdleAgain) {
    AnswerWith(Carried("m0", 45, 13, 8), {Item(101, 4)});
    script.HoldAnswers();
    DeliverItems({Item(101, 5)});
    Deliver({Carried("m0", 40, 10, 8)});
    OpenView();
    Plus(1);
    Tap("ConfirmButton");
    ASSERT_TRUE(script.WaitForRequests(1));
    ASSERT_TRUE(BlockerShown());
    Tap("BackButton");
    EXPECT_FALSE(Shown("LevelUpView"));
    script.ReleaseAnswers();
    TestSupport::FramesAWhile();
    Frames(5);
    EXPECT_FALSE(view->IsCountingDown());

    Tap("OpenLevelUp");
    EXPECT_FALSE(view->IsPending());
    EXPECT_FALSE(BlockerShown());
    EXPECT_EQ(view->touchBlockerImg->color, MonstersLevelUpUI::BlockerColor);
    EXPECT_EQ(TextOf(view->BaseHP), "45");  // the store took the reply; the view reads it afresh
    Plus(1);
    EXPECT_EQ(view->CurrentItemAmount(), 1);
    EXPECT_TRUE(view->ConfirmButton->interactable);
}

}  // namespace
