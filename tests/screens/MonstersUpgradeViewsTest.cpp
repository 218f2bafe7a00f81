// The potential and ability upgrade views driven by taps: costs against what the player owns, the hint
// and the button, what a press sends (once, however often it is pressed while the reply is pending), and
// what a reply does.
#include "screens/monsters/MonstersAbilitiesUI.h"
#include "screens/monsters/MonstersLevelUpConfirmUI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "screens/monsters/LevelUpItemWidget.h"
#include "tests/screens/MonsterFixture.h"

namespace {

using namespace MonsterTest;
using D::Config::Conf;
using Harrowlane::Core::UI::AbilityWidget;
using Harrowlane::Core::UI::LevelUpItemWidget;
using Harrowlane::Core::UI::MonstersAbilitiesUI;
using Harrowlane::Core::UI::MonstersLevelUpConfirmUI;
using Texts = std::vector<std::string>;

class UpgradeViewsTest : public MonsterFixture {
public:
    template <class View>
    View& OpenView(const char* button, std::size_t card = 0) {
        if (!screen)
            Open();
        TapCard(card);
        Tap(button);
        View* view = Platform::FindObjectOfType<View>();
        EXPECT_NE(view, nullptr);
        return *view;
    }
    void Leave() {
        Tap("BackButton");
        Tap("BackButton");
    }
    static Texts CellTexts(Platform::GameObject& container) {
        Texts texts;
        for (auto* cell : container.GetComponentsInChildren<LevelUpItemWidget>(false))
            if (!cell->GetGameObject().IsDestroyRequested())
                texts.push_back(TextOf(cell->AmountText));
        return texts;
    }
    static std::vector<LevelUpItemWidget*> Cells(Platform::GameObject& container) {
        std::vector<LevelUpItemWidget*> cells;
        for (auto* cell : container.GetComponentsInChildren<LevelUpItemWidget>(false))
            if (!cell->GetGameObject().IsDestroyRequested())
                cells.push_back(cell);
        return cells;
    }
    static std::string Hint(const Platform::Ref<Platform::UI::Text>& hint) {
        return hint->GetGameObject().ActiveInHierarchy() ? hint->text() : std::string("<hidden>");
    }
    // Answers a request with the monster and the items of the player.
    template <class Request>
    void AnswerWith(MonsterPtr monster, std::vector<std::shared_ptr<D::ItemData>> items = {Item(301, 1)}) {
        script.SetRule<Request>([monster, items](const Request&) {
            D::UpgradeMonsterResult result;
            result.Monster = monster;
            result.AllItems = items;
            return TestPeers::RoomScript::Answers(result);
        });
    }
};

// The costs of the next rank against the player's coins and materials: what is short shows in red and
// names the hint; with everything there the hint's panel hides and the button takes taps. The top rank
// reaches no further, whatever the player owns.
TEST_F(UpgradeViewsTest, PotentialCostsHintAndButton) {
    struct Case {
        const char* name;
        std::int32_t coins, shards, rank;
        Texts cells;
        const char* hint;
    };
    const std::string red = "<color=\"red\">";
    const Case cases[] = {
        {"a coin short",
         19999,
         3,
         0,
         {red + "19999 / 20000", "3 / 3"},
         "You don't have enough coins to increase potential"},
        {"a shard short",
         20000,
         2,
         0,
         {"20000 / 20000", red + "2 / 3"},
         "You don't have enough resources to increase potential"},
        {"both short",
         100,
         0,
         0,
         {red + "100 / 20000", red + "0 / 3"},
         "You don't have enough resources to increase potential"},
        {"enough", 20000, 3, 0, {"20000 / 20000", "3 / 3"}, "<hidden>"},
        {"top rank", 90000, 9, 1, {"90000 / 40000"}, "Maximum potential reached"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeliverPlayer(c.coins);
        DeliverItems(c.shards > 0 ? std::vector{Item(201, c.shards)} : std::vector{Item(101, 1)});
        Deliver({Monster("m0", 1, 300, c.rank)});
        auto& view = OpenView<MonstersLevelUpConfirmUI>("OpenPotential");
        EXPECT_EQ(CellTexts(*view.ItemContainer), c.cells);
        EXPECT_EQ(Hint(view.ResourceHint), c.hint);
        EXPECT_EQ(view.LevelUpButton->interactable, std::string(c.hint) == "<hidden>");
        EXPECT_EQ(TextOf(view.LevelStat), "2 / " + std::to_string(10 * c.rank + 10));
        const std::int32_t next = c.rank + 1;
        const auto gain = [](std::int32_t d) { return d > 0 ? "+" + std::to_string(d) : std::string(); };
        const auto& m = *screen->CurrentMonster();
        EXPECT_EQ(TextOf(view.BaseHP), std::to_string(m.HP()));
        EXPECT_EQ(TextOf(view.UpgradedHP), gain(Conf::CalcHP(40, next, 2) - m.HP()));
        EXPECT_EQ(TextOf(view.UpgradedATK), gain(Conf::CalcATK(12, next, 2) - m.ATK()));
        EXPECT_EQ(TextOf(view.UpgradedDef), gain(Conf::CalcDEF(9, next, 2) - m.DEF()));
        EXPECT_EQ(view.Dots[1]->color, c.rank >= 1 ? view.On : view.Off);
        Leave();
    }
}

// A material the player never owned shows 0 in red with its configured definition.
TEST_F(UpgradeViewsTest, MaterialsWithoutAStack) {
    DeliverPlayer(50000);
    DeliverItems({Item(101, 1)});
    Deliver({Monster("m0", 1)});
    auto& view = OpenView<MonstersLevelUpConfirmUI>("OpenPotential");
    const auto cells = Cells(*view.ItemContainer);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->ItemConf, nullptr);  // the coins
    ASSERT_NE(cells[1]->ItemConf, nullptr);
    EXPECT_EQ(cells[1]->ItemConf->Id, 201);
    EXPECT_EQ(TextOf(cells[1]->AmountText), "<color=\"red\">0 / 3");
}

// A successful raise: the view closes, the detail page shows the new rank, and the "Success" alert
// opens; a double press sends one request.
TEST_F(UpgradeViewsTest, PotentialRaisedOnce) {
    RecordRequests();
    auto raised = Monster("m0", 1, 300, 1);
    AnswerWith<D::UpgradeMonsterRank>(raised);
    script.HoldAnswers();
    DeliverPlayer(20000);
    DeliverItems({Item(201, 3)});
    Deliver(Team(2));
    auto& view = OpenView<MonstersLevelUpConfirmUI>("OpenPotential");
    Tap("RankUpButton");
    Tap("RankUpButton");
    EXPECT_TRUE(view.IsPending());
    SettleRequests(1);
    ASSERT_EQ(script.RequestsOf<D::UpgradeMonsterRank>().size(), 1u);
    EXPECT_EQ(script.RequestsOf<D::UpgradeMonsterRank>()[0].MonsterId, "m0");
    EXPECT_EQ(AlertTitle(), "");

    script.ReleaseAnswers();
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return !view.IsPending(); }));
    Frames(2);
    EXPECT_EQ(screen->CurrentView(), nullptr);
    EXPECT_FALSE(Shown("PotentialView"));
    EXPECT_TRUE(Shown("MonsterEdit"));
    EXPECT_TRUE(Shown("BackButton"));
    const auto& potential = *screen->MonsterEditUI->Potential;
    EXPECT_EQ(potential.Dots[1]->color, potential.On);
    EXPECT_EQ(AlertTitle(), "Success");
    EXPECT_EQ(TextOf(Notifications()->alertBodyTxt), "Potential was upgraded successfully!");
    TestSupport::FramesAWhile();
    EXPECT_EQ(script.RequestsOf<D::UpgradeMonsterRank>().size(), 1u);
}

// A reply for another monster ends the wait without the alert; a refused raise only logs; a view
// hidden while it waits ignores the reply.
TEST_F(UpgradeViewsTest, PotentialRepliesThatShowNoSuccess) {
    DeliverPlayer(20000);
    DeliverItems({Item(201, 3)});
    Deliver(Team(2));
    Platform::LogCapture log;

    AnswerWith<D::UpgradeMonsterRank>(Monster("m1", 2, 0, 1), {Item(201, 3)});
    auto& view = OpenView<MonstersLevelUpConfirmUI>("OpenPotential");
    Tap("RankUpButton");
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return !view.IsPending(); }));
    Frames(2);
    EXPECT_TRUE(Shown("PotentialView"));
    EXPECT_EQ(AlertTitle(), "");
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "not for the monster shown"));

    script.SetRule<D::UpgradeMonsterRank>([](const D::UpgradeMonsterRank&) {
        return TestPeers::RoomScript::Answers(Backend::Common::Data::GameError("Not enough coins"));
    });
    Tap("RankUpButton");
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return !view.IsPending(); }));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "on error: Not enough coins"));
    EXPECT_TRUE(Shown("PotentialView"));
    EXPECT_EQ(AlertTitle(), "");

    AnswerWith<D::UpgradeMonsterRank>(Monster("m0", 1, 0, 1), {Item(201, 3)});
    script.HoldAnswers();
    Tap("RankUpButton");
    ASSERT_TRUE(script.WaitForRequests(3));
    Tap("BackButton");
    EXPECT_FALSE(view.IsPending());
    script.ReleaseAnswers();
    TestSupport::FramesAWhile();
    Frames(3);
    EXPECT_EQ(AlertTitle(), "");
    EXPECT_TRUE(Shown("MonsterEdit"));
}

// The selected ability's level, its multiplier now and next as percentages beside the card's full
// damage, and whether it can be raised: by the cap of the monster's rank and the materials.
TEST_F(UpgradeViewsTest, AbilityCapsMaterialsAndDamage) {
    struct Case {
        const char* name;
        std::int32_t rank, slashLevel, scrolls;
        Texts cells;
        bool button;
        const char* capHint;
        const char* damage;
        const char* damageNext;
        const char* card;
    };
    const std::string red = "<color=\"red\">";
    const Case cases[] = {
        {"enough", 0, 1, 2, {"2 / 2"}, true, "<hidden>", "DMG 150%", "DMG 175%", "DMG 15"},
        {"a scroll short", 0, 1, 1, {red + "1 / 2"}, false, "<hidden>", "DMG 150%", "DMG 175%", "DMG 15"},
        {"at the cap",
         0,
         2,
         9,
         {},
         false,
         "Must be Potential Rank 1 to level up",
         "DMG 175%",
         "DMG 200%",
         "DMG 17.5"},
        {"past the list", 1, 3, 9, {}, true, "<hidden>", "DMG 200%", "DMG 200%", "DMG 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeliverItems({Item(301, c.scrolls)});
        Deliver({Monster("m0", 1, 0, c.rank, c.slashLevel)});
        auto& view = OpenView<MonstersAbilitiesUI>("OpenAbilities");
        EXPECT_EQ(view.SelectedAbilityId(), "slash");
        EXPECT_EQ(TextOf(view.Title), "Slash");
        EXPECT_EQ(TextOf(view.Level), "Lvl " + std::to_string(c.slashLevel));
        EXPECT_EQ(TextOf(view.LevelNext), "Lvl " + std::to_string(c.slashLevel + 1));
        EXPECT_EQ(TextOf(view.Damage), c.damage);
        EXPECT_EQ(TextOf(view.DamageNext), c.damageNext);
        EXPECT_EQ(CellTexts(*view.ItemContainer), c.cells);
        EXPECT_EQ(view.LevelUpButton->interactable, c.button);
        EXPECT_EQ(view.CapHint->ActiveSelf() ? TextOf(view.CapHintText) : std::string("<hidden>"), c.capHint);
        AbilityWidget& card = *view.Abilities[0];
        EXPECT_EQ(TextOf(card.Title), "Slash");
        EXPECT_EQ(TextOf(card.STP), "2 STP");
        EXPECT_EQ(TextOf(card.DmgText), c.card);
        EXPECT_TRUE(card.Highlight->ActiveSelf());
        EXPECT_FALSE(view.Abilities[1]->Highlight->ActiveSelf());
        Leave();
    }
}

// A monster with fewer attack abilities than cards hides the rest; one whose species has no cap entry
// cannot raise anything and says so once; one without attack abilities shows an empty view.
TEST_F(UpgradeViewsTest, AbilityViewsThatCannotRaise) {
    DeliverItems({Item(301, 9)});
    auto restOnly = Monster("m2", 1);
    restOnly->Abilities.resize(1);
    Deliver({Monster("m0", 2), Monster("m1", 1), restOnly});
    Platform::LogCapture log;
    auto& view = OpenView<MonstersAbilitiesUI>("OpenAbilities", 0);  // Mossling: slash only, no caps
    EXPECT_EQ(view.SelectedAbilityId(), "slash");
    EXPECT_TRUE(view.Abilities[0]->GetGameObject().ActiveSelf());
    for (std::size_t i = 1; i < view.Abilities.size(); ++i)
        EXPECT_FALSE(view.Abilities[i]->GetGameObject().ActiveSelf()) << i;
    EXPECT_FALSE(view.LevelUpButton->interactable);
    EXPECT_FALSE(view.CapHint->ActiveSelf());
    std::size_t capWarnings = 0;
    for (const std::string& line : log.Texts(Platform::LogLevel::Warning))
        capWarnings += line.find("no ability cap") != std::string::npos;
    EXPECT_EQ(capWarnings, 1u);
    Leave();

    OpenView<MonstersAbilitiesUI>("OpenAbilities", 2);  // rest only
    EXPECT_EQ(view.SelectedAbilityId(), "");
    for (const auto& card : view.Abilities)
        EXPECT_FALSE(card->GetGameObject().ActiveSelf());
    EXPECT_EQ(TextOf(view.Title), "");
    EXPECT_EQ(TextOf(view.Damage), "");
    EXPECT_FALSE(view.LevelUpButton->interactable);
    EXPECT_FALSE(view.CapHint->ActiveSelf());
    Tap("AbilityUpButton");
    EXPECT_FALSE(view.IsPending());
}

// However often the view has opened, a click on a card selects it once: one refill, the card
// highlighted, the others not.
TEST_F(UpgradeViewsTest, OpeningsThenOneClickSelectOnce) {
    DeliverItems({Item(301, 9)});
    Deliver(Team(1));
    Open();
    TapCard(0);
    for (int i = 0; i < 3; ++i) {
        Tap("OpenAbilities");
        Tap("BackButton");
    }
    Tap("OpenAbilities");
    auto& view = *Platform::FindObjectOfType<MonstersAbilitiesUI>();
    Platform::LogCapture log;
    Tap(view.Abilities[1]->Button->GetGameObject());
    EXPECT_EQ(view.SelectedAbilityId(), "blaze");
    const auto warnings = log.Texts(Platform::LogLevel::Warning);
    EXPECT_EQ(std::count(warnings.begin(), warnings.end(), std::string("ability show")), 1);
    EXPECT_TRUE(view.Abilities[1]->Highlight->ActiveSelf());
    EXPECT_FALSE(view.Abilities[0]->Highlight->ActiveSelf());
    EXPECT_EQ(TextOf(view.Title), "Blaze");
    EXPECT_EQ(TextOf(view.Damage), "DMG 120%");
}

// The raise goes out for the monster the view shows, once however often the button is pressed while
// the reply is pending; the reply closes the view and shows "Success".
TEST_F(UpgradeViewsTest, AbilityRaisedOnceForTheShownMonster) {
    RecordRequests();
    AnswerWith<D::UpgradeAbilityLevel>(Monster("m2", 1, 1200, 0, 2));
    script.HoldAnswers();
    DeliverItems({Item(301, 2)});
    Deliver(Team(3));
    auto& view = OpenView<MonstersAbilitiesUI>("OpenAbilities", 2);
    Tap("AbilityUpButton");
    Tap("AbilityUpButton");
    SettleRequests(1);
    const auto sent = script.RequestsOf<D::UpgradeAbilityLevel>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].MonsterId, "m2");
    EXPECT_EQ(sent[0].AbilityId, "slash");
    script.ReleaseAnswers();
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return !view.IsPending(); }));
    Frames(2);
    EXPECT_FALSE(Shown("AbilityView"));
    EXPECT_TRUE(Shown("MonsterEdit"));
    EXPECT_EQ(AlertTitle(), "Success");
    EXPECT_EQ(TextOf(Notifications()->alertBodyTxt), "Ability was upgraded successfully!");
    EXPECT_EQ(screen->CurrentMonster()->Abilities[1]->Level, 2);
}

}  // namespace
