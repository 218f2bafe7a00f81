// Binding the fighters to the four positions, and the frame of a round's playback: its waits, the
// synchronisation, the removal of the fainted (once each), swaps and the winner.
#include <gtest/gtest.h>

#include "backend/data/BaseResult.h"
#include "platform/engine/Log.h"
#include "tests/battle/BattleFixture.h"

namespace BattleTest {
namespace {

using Strings = std::vector<std::string>;
using Harrowlane::Core::Battle::MonsterSlot;

// The empty TestBody makes the fixture concrete, so the table-driven tests can create a new battle
// for each row.
struct One : BattleFixture {
    void TestBody() override {}
};

// A position as "slot", "slot controlled" or "-" (unbound), with its UI shown or not.
std::string Describe(const MonsterSlot& slot) {
    // An unbound position must also hide its UI: "- (shown)" equals none of the expected texts, so
    // a container left on fails the comparison.
    if (!slot.IsBound())
        return slot.slotContainer->ActiveSelf() ? "- (shown)" : "-";
    return std::to_string(slot.Slot) + (slot.IsControlled ? " controlled" : "");
}

// The player's own team takes MyMonsters whichever team it is, and the slot's parity picks the
// place within a side: even slots go to 0, odd ones to 1.
TEST(BattleSlotBindingTest, FightersAndTheirControlSlotsFillThePositions) {
    auto m = [](const char* id) { return R::Monster(id, 1, 10, 10, 5, 5, {"rest"}); };
    struct Case {
        const char* name;
        std::vector<R::FighterPtr> fighters;
        std::vector<R::MonsterPtr> slots;
        Strings positions;  // MyMonsters 0, 1, then OtherMonsters 0, 1
        bool pvp;
    };
    // Traced for the third row: slots 0 and 2 are both even and both on the player's side, so both
    // want MyMonsters 0; slot 2 is bound later and stays, without control, since it is the
    // teammate's. Slot 1 is odd and goes to OtherMonsters 1, which leaves two positions empty. In
    // the last row 9 and -1 lie outside the four slots and slot 3 holds null, so none of the three
    // is bound.
    const std::vector<Case> cases{
        {"a teammate fills the second position and never asks",
         {R::Fighter(BattleFixture::kMe, true, {0}, {m("a")}), R::Fighter(5, true, {1}, {m("b")}),
          R::Fighter(0, false, {2}, {m("w")})},
         {m("a"), m("b"), m("w")},
         {"0 controlled", "1", "2", "-"},
         false},
        {"the player in team B sees team B on its side",
         {R::Fighter(7, true, {0, 1}, {m("x"), m("y")}),
          R::Fighter(BattleFixture::kMe, false, {2, 3}, {m("a"), m("b")})},
         {m("x"), m("y"), m("a"), m("b")},
         {"2 controlled", "3 controlled", "0", "1"},
         true},
        {"two slots of one parity: the later bound wins the position",
         {R::Fighter(BattleFixture::kMe, true, {0}, {m("a")}), R::Fighter(5, true, {2}, {m("b")}),
          R::Fighter(0, false, {1}, {m("w")})},
         {m("a"), m("w"), m("b")},
         {"2", "-", "-", "1"},
         false},
        {"a fighter with one monster leaves its second position empty",
         {R::Fighter(BattleFixture::kMe, true, {0}, {m("a")}), R::Fighter(0, false, {2}, {m("w")})},
         {m("a"), nullptr, m("w")},
         {"0 controlled", "-", "2", "-"},
         false},
        {"numbers outside the slots, negative ones and slots without a monster take no position",
         {R::Fighter(BattleFixture::kMe, true, {0, 1, 9, -1}, {m("a")}),
          R::Fighter(0, false, {2, 3}, {m("w")})},
         {m("a"), m("b"), m("w"), nullptr},
         {"0 controlled", "1 controlled", "2", "-"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        One f;
        BattleManager& b = f.Open();
        f.Deliver(R::State("b1", 0, c.fighters, c.slots));
        f.Frames(3);
        const Strings positions{Describe(*b.MyMonsters[0]), Describe(*b.MyMonsters[1]),
                                Describe(*b.OtherMonsters[0]), Describe(*b.OtherMonsters[1])};
        EXPECT_EQ(positions, c.positions);
        EXPECT_EQ(b.IsPvp, c.pvp);
        // Every bound position answers its own number; nothing answers for an unbound one.
        for (MonsterSlot* slot : {b.MyMonsters[0].Get(), b.MyMonsters[1].Get(), b.OtherMonsters[0].Get(),
                                  b.OtherMonsters[1].Get()})
            if (slot->IsBound()) {
                EXPECT_EQ(b.GetMonsterSlot(slot->Slot), slot);
            }
        b.SetEnemyMonstersInteractable(true);  // skips the unbound
        b.ClearAllMonsterSelection();
    }
}

// Me in team A or B against a wild monster; the round's results and its winner.
R::StatePtr Round(bool teamA, std::int32_t round, std::int32_t wildHp, std::vector<R::ResultPtr> results = {},
                  std::int32_t winner = 0) {
    // The player's first monster is a and the second b in both layouts. In team B the wild monster
    // has slot 0, b slot 1 and a slot 2, and since 2 is even, a still lands in MyMonsters 0. The
    // wild one is OtherMonsters 0 either way.
    auto a = R::Monster("m1", 1, 40, 40, 20, 20, {"rest", "slash"});
    auto b = R::Monster("m2", 2, 30, 30, 10, 10, {"rest", "slash"});
    auto w = R::Monster("w1", 2, wildHp, 30, 10, 10, {"rest"});
    if (teamA)
        return R::State(
            "b1", round,
            {R::Fighter(BattleFixture::kMe, true, {0, 1}, {a, b}), R::Fighter(0, false, {2}, {w})}, {a, b, w},
            std::move(results), winner);
    return R::State("b1", round,
                    {R::Fighter(0, true, {0}, {w}), R::Fighter(BattleFixture::kMe, false, {1, 2}, {b, a})},
                    {w, b, a}, std::move(results), winner);
}

TEST_F(BattleFixture, ARoundWaitsASecondAfterEachResultThenSynchronisesAndAsksAgain) {
    BattleManager& b = Open();
    Deliver(Opening());
    Frames(3);
    auto round1 = Opening(1, 12);
    // Slot 0 takes 18 from the wild monster, and 30 - 18 = 12 is the HP the state carries too. The
    // second hit does 0 damage and still takes its full time.
    round1->Round->Results = {R::Hit(0, "slash", 2, 18), R::Hit(2, "slash", 0, 0)};
    Deliver(round1);  // the state ends the input phase it arrives in
    EXPECT_FALSE(b.InInputPhase());
    EXPECT_TRUE(b.InPlayback());
    auto& wild = *b.OtherMonsters[0];
    // Each hit: its banner's 0.5 s, its 0.3 s after the effect (none is catalogued here), then 1 s.
    Seconds(3.5);
    // Two results of 1.8 s make 3.6 s, so at 3.5 s playback is in its last tenth, and 0.2 s later
    // it is over.
    EXPECT_TRUE(b.InPlayback());
    EXPECT_EQ(wild.HP, 12);                   // the damage lowered the target...
    EXPECT_EQ(wild.hpText->text(), "30/30");  // ...but the bar moves with the synchronisation
    Deliver(Opening(2, 12));                  // arrives during playback: taken once it ends
    EXPECT_EQ(b.Data->Round->Number, 1);
    Seconds(0.2);
    EXPECT_EQ(wild.HP, 12);
    EXPECT_TRUE(wild.shouldUpdateHP);
    EXPECT_EQ(b.Data->Round->Number, 2);
    Frames(3);
    EXPECT_FALSE(b.InPlayback());
    EXPECT_TRUE(b.InInputPhase());
}

TEST_F(BattleFixture, AStateWithoutResultsGoesStraightToTheSynchronisation) {
    BattleManager& b = Open();
    Deliver(Opening());
    Deliver(Round(true, 1, 10));
    // One frame for the synchronisation and one for the input phase. With results in the state,
    // the first frame would still be playback.
    Frames(1);
    EXPECT_FALSE(b.InPlayback());
    EXPECT_EQ(b.OtherMonsters[0]->HP, 10);
    Frames(1);
    EXPECT_TRUE(b.InInputPhase());
    EXPECT_TRUE(b.waitingForPlayerAction);
}

TEST(BattleWinnerTest, TheWinningTeamDecidesTheTextOrTheNextTurn) {
    struct Case {
        bool teamA;
        std::int32_t winner;
        const char* shown;  // "" : no result, the next input phase
    };
    // Winner 1 is team A and 2 is team B, read from the player's side: with the player in team B,
    // winner 1 gives "You lost!". 0 and -3 name no team, so the battle goes on.
    const Case cases[] = {{true, 1, "You won!"},  {true, 2, "You lost!"}, {false, 1, "You lost!"},
                          {false, 2, "You won!"}, {true, 0, ""},          {true, -3, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.teamA) + " " + std::to_string(c.winner));
        One f;
        BattleManager& b = f.Open();
        f.Deliver(Round(c.teamA, 0, 30));
        f.Deliver(Round(c.teamA, 1, 30, {}, c.winner));
        f.Frames(3);
        EXPECT_EQ(b.IsResultShown(), *c.shown != '\0');
        EXPECT_EQ(b.BattleResultUI->GetGameObject().ActiveSelf(), *c.shown != '\0');
        if (*c.shown) {
            EXPECT_EQ(b.BattleResultUI->resultLabel->text(), c.shown);
        }
        EXPECT_EQ(b.InInputPhase(), *c.shown == '\0');
    }
}

// Counts warnings that equal the whole text, so a longer id that begins the same isn't counted.
// Each comparison adds 1 or 0.
int Kills(const Platform::LogCapture& log, const std::string& id) {
    int n = 0;
    for (const auto& line : log.Texts(Platform::LogLevel::Warning))
        n += line == "Monster killed : " + id;
    return n;
}

TEST(BattleDeathTest, AFaintedMonsterIsRemovedExactlyOnce) {
    struct Case {
        const char* name;
        bool barFirst;  // the HP bar reaches 0 during playback, before the sweep
    };
    for (const Case& c : {Case{"by the end-of-round sweep", false}, Case{"by its bar, then swept", true}}) {
        SCOPED_TRACE(c.name);
        One f;
        One::WithModels();
        BattleManager& b = f.Open();
        f.Deliver(Round(true, 0, 30));
        f.Frames(5);
        auto& wild = *b.OtherMonsters[0];
        ASSERT_EQ(One::ModelOf(wild), "Monster2");
        Platform::LogCapture log;
        f.Deliver(Round(true, 1, 0, {R::Hit(0, "slash", 2, 30)}));
        if (c.barFirst) {
            // Brings the bar to 0 by hand. At 0.9 s the hit's 1.8 s aren't over, so the removal
            // seen here comes from the bar, not from the sweep that follows.
            wild.HP = 0;
            wild.PlayStatsFeedback(Harrowlane::Core::Battle::EventType::HPEvent);
            f.Seconds(0.9);
            EXPECT_TRUE(wild.isKilled);
        }
        f.Seconds(2.0);  // the hit's 0.8 s and the result's 1 s, then the sweep
        EXPECT_TRUE(wild.isKilled);
        EXPECT_EQ(One::ModelOf(wild), "");
        EXPECT_FALSE(wild.monsterObj->IsInteractable());
        // The wild monster is still at 0 HP in this state. It has to be passed over as already
        // removed, or the count below would be 2.
        f.Deliver(Round(true, 2, 0));
        f.Seconds(2);
        EXPECT_EQ(Kills(log, "w1"), 1);
    }
}

TEST_F(BattleFixture, AMonsterSwappedIntoAFaintedPositionCanBeTappedAndFaintAgain) {
    WithModels();
    BattleManager& b = Open();
    auto m1 = R::Monster("m1", 1, 40, 40, 20, 20, {"rest"});
    auto m2 = R::Monster("m2", 2, 30, 30, 10, 10, {"rest"});
    auto m3 = R::Monster("m3", 2, 25, 40, 20, 20, {"rest"});
    auto w = R::Monster("w1", 2, 30, 30, 10, 10, {"rest"});
    auto state = [&](std::int32_t round, R::MonsterPtr first, std::vector<R::ResultPtr> results = {}) {
        return R::State("b1", round,
                        {R::Fighter(kMe, true, {0, 1}, {first, m2, m1 == first ? m3 : m1}),
                         R::Fighter(0, false, {2}, {w})},
                        {first, m2, w}, std::move(results));
    };
    Platform::LogCapture log;
    Deliver(state(0, m1));
    Frames(5);
    auto& mine = *b.MyMonsters[0];
    EXPECT_EQ(ModelOf(mine), "Monster1");
    // A state without results goes straight to the synchronisation, which removes the monster at 0
    // HP within the half second.
    Deliver(state(1, R::WithStats(m1, 0, 0)));
    Seconds(0.5);
    ASSERT_TRUE(mine.isKilled);
    auto in = R::WithStats(m3, 25, 20);
    // No effects are catalogued here, so the swap is its waits alone: 0.5 + 1 + 0.3 = 1.8 s, and
    // 2.8 s with the result's second, inside the 3 s below.
    Deliver(state(2, in, {D::BaseResult::CreateSwapResult(0, m1.get(), in.get())}));
    Seconds(3.0);  // the swap's 1.8 s, the result's 1 s and the synchronisation
    EXPECT_FALSE(mine.isKilled);
    EXPECT_EQ(ModelOf(mine), "Monster2");  // the incoming monster's species
    EXPECT_EQ(mine.monsterNameText->text(), "Mossling Lvl" + std::to_string(in->Level()));
    EXPECT_TRUE(mine.monsterObj->IsInteractable());
    // This second removal depends on the swap having cleared isKilled: were it still set from m1,
    // m3 would pass for already removed.
    Deliver(state(3, R::WithStats(m3, 0, 0)));
    Seconds(1.0);
    EXPECT_TRUE(mine.isKilled);
    EXPECT_EQ(Kills(log, "m1"), 1);
    EXPECT_EQ(Kills(log, "m3"), 1);
}

TEST_F(BattleFixture, ANewerModelLoadSupersedesOneInFlight) {
    WithModels();
    BattleManager& b = Open();
    const std::string address = Harrowlane::Core::Battle::BattleScene::ModelAddress(1);
    // A held address keeps its load pending, which leaves time to start a second one for the same
    // position.
    Platform::Content::Hold(address, true);
    Deliver(Opening());
    Frames(3);
    auto& mine = *b.MyMonsters[0];
    EXPECT_EQ(Platform::Content::ReferenceCount(address), 1);  // position 0's load, held
    mine.UpdateSlot(40, 20, true);                             // a second load while the first waits
    Frames(3);
    // Still 1, not 2: the second load holds a reference and the first one's was given back. A
    // superseded load that kept its reference would show here.
    EXPECT_EQ(Platform::Content::ReferenceCount(address), 1);
    Platform::Content::Hold(address, false);
    Frames(5);
    EXPECT_EQ(ModelOf(mine), "Monster1");
    EXPECT_EQ(mine.monsterObj->GetTransform().ChildCount(), 2u);  // the highlight and one model
    EXPECT_EQ(Platform::Content::ReferenceCount(address), 1);
}

}  // namespace
}  // namespace BattleTest
