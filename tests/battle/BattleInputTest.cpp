/*
 * Plays the input phase of a battle with simulated taps and direct controller calls, then compares
 * the actions that reached the loopback server with the expected list. Each test opens the scene
 * first, delivers a state, and runs frames until slot 0 is asked; taps made earlier would find no
 * turn to act on. One choice ends a slot's turn, and slot 1 is asked after a short pause, which is
 * why waits of half a second or more stand between choices. Sent() returns the whole history of
 * the battle, so later expectations repeat the earlier lines.
 */
#include <gtest/gtest.h>

#include "backend/data/ItemData.h"
#include "backend/data/PlayerLeftBattle.h"
#include "platform/engine/Cursor.h"
#include "tests/battle/BattleFixture.h"

namespace BattleTest {
namespace {

using Strings = std::vector<std::string>;

TEST_F(BattleFixture, TheOpeningBindsThePositionsAndTheFirstSlotAsksUnderTheSelectionCamera) {
    // The cursor starts locked so that the check after Open() proves the scene released it, not
    // that it was free all along.
    Platform::Cursor::lockState(Platform::CursorLockMode::Locked);
    BattleManager& b = Open();
    EXPECT_EQ(Platform::Cursor::lockState(), Platform::CursorLockMode::None);
    EXPECT_TRUE(b.waitingHint->ActiveSelf());
    Deliver(Opening());
    EXPECT_FALSE(b.IsPvp);
    EXPECT_FALSE(b.waitingHint->ActiveSelf());
    ASSERT_TRUE(b.MyMonsters[0]->IsBound());
    EXPECT_EQ(b.MyMonsters[1]->Slot, 1);
    EXPECT_TRUE(b.MyMonsters[1]->IsControlled);
    EXPECT_EQ(b.OtherMonsters[0]->Slot, 2);
    EXPECT_FALSE(b.OtherMonsters[0]->IsControlled);
    EXPECT_FALSE(b.OtherMonsters[1]->IsBound());
    EXPECT_EQ(b.GetMonsterSlot(0), b.MyMonsters[0].Get());  // the unbound position never matches
    EXPECT_EQ(b.GetMonsterSlot(3), nullptr);
    // Deliver has already run one frame, which binds the positions; the question to slot 0 is
    // checked one frame later.
    Frames(1);
    EXPECT_TRUE(b.waitingForPlayerAction);
    EXPECT_EQ(b.currentSlot, 0);
    EXPECT_EQ(b.battleCam->CurrentCam(), b.battleCam->playerSelectionCam.Get());
    EXPECT_TRUE(battle.WaitForJoins(1));
}

TEST_F(BattleFixture, AnAbilityTargetedByATapThenASwapSendOneActionEach) {
    BattleManager& b = Open();
    Deliver(Opening());
    Frames(20);  // the models load, the camera settles
    Tap("AbilityButton");
    ASSERT_TRUE(b.abilitySelection->GetGameObject().ActiveSelf());
    TapModel(*b.OtherMonsters[0]);  // nothing chosen yet: no action
    EXPECT_EQ(Sent(), Strings{});
    Tap("Ability1");
    EXPECT_TRUE(b.abilitySelection->IsWaitingForTarget());
    // TapModel projects the model through the main camera when it is called, so the camera has to
    // be at rest before the tap or the point may miss.
    Frames(20);
    TapModel(*b.OtherMonsters[0]);
    // Ability1 is index 1 of m1's list (rest, slash, blaze), hence slash, and 2 is the slot of the
    // wild monster.
    EXPECT_EQ(Sent(), Strings{"940 slot 0 slash -> 2"});
    EXPECT_FALSE(b.abilitySelection->GetGameObject().ActiveSelf());
    EXPECT_FALSE(b.waitingForPlayerAction);
    Seconds(0.5);
    EXPECT_TRUE(b.waitingForPlayerAction);
    EXPECT_EQ(b.currentSlot, 1);
    Tap("SwapButton");
    Seconds(0.6);
    ASSERT_TRUE(b.monsterSwap->GetGameObject().ActiveSelf());
    // m1 and m2 hold slots 0 and 1, so m3 is the one reserve monster and is selected without a
    // tap.
    EXPECT_EQ(b.monsterSwap->selectedMonsterId, "m3");
    Tap("ChooseButton");
    Frames(2);
    EXPECT_FALSE(b.waitingForPlayerAction);
    TapModel(*b.OtherMonsters[0]);  // a late tap sends nothing
    EXPECT_EQ(Sent(), (Strings{"940 slot 0 slash -> 2", "940 slot 1 swap m3"}));
}

// A swap answered at once: the state closes the swap menu before it brought the battle screen back, and
// the next turn's options must still come back on screen to be tapped.
TEST_F(BattleFixture, AfterASwapAnsweredAtOnceTheNextTurnsOptionsCanBeTapped) {
    BattleManager& b = Open();
    Deliver(Opening());
    Frames(20);
    Tap("AbilityButton");
    Tap("Ability1");
    Frames(20);
    TapModel(*b.OtherMonsters[0]);
    Seconds(0.5);
    ASSERT_EQ(b.currentSlot, 1);
    Tap("SwapButton");
    Seconds(0.6);
    Tap("ChooseButton");
    // The round 1 state arrives on the frame right after the tap, while the swap menu is still up.
    Deliver(Opening(1));
    Seconds(3);
    ASSERT_TRUE(b.waitingForPlayerAction);
    EXPECT_EQ(b.currentSlot, 0);
    Tap("AbilityButton");
    EXPECT_TRUE(b.abilitySelection->GetGameObject().ActiveSelf());
}

// Each case is a script plus the full list of actions it may send, so a doubled or stray action
// fails as surely as a missing one.
TEST_F(BattleFixture, InputPhaseFaultsSendEachChoiceOnce) {
    struct Case {
        const char* name;
        // The script gets its own fixture as a parameter. An unqualified Frames or Tap inside
        // these lambdas would drive the outer test's fixture instead.
        std::function<void(BattleFixture&, BattleManager&)> play;
        Strings sent;
    };
    auto item = [] {
        auto i = std::make_shared<D::ItemData>();
        // The action carries this Id, so the expected line reads net-1; the 7 links the item to
        // the configured Net.
        i->Id = "net-1";
        i->ItemId = 7;
        return i;
    };
    const std::vector<Case> cases{
        {"an item is sent at its tap and forgotten",
         [&](BattleFixture& f, BattleManager& b) {
             b.UseItem(item());
             f.Frames(20);
             f.TapModel(*b.OtherMonsters[0]);
             f.Frames(2);
             // Two more taps follow the one that used the item: one at once, one after the pause
             // when slot 1 can be asked. Neither may send the item again.
             f.TapModel(*b.OtherMonsters[0]);
             f.Seconds(0.6);
             f.TapModel(*b.OtherMonsters[0]);
         },
         {"940 slot 0 item net-1 -> 2"}},
        {"an item chosen outside a turn sends nothing",
         [&](BattleFixture& f, BattleManager& b) {
             // Skipping for slots 0 and 1 uses up both choices of the round, so the item that
             // follows is chosen with no turn open.
             b.OnAbilityAction(D::BaseAction::CreateSkipAction(0));
             f.Seconds(0.6);
             b.OnAbilityAction(D::BaseAction::CreateSkipAction(1));
             f.Seconds(1.0);
             b.UseItem(item());
             f.Frames(20);
             f.TapModel(*b.OtherMonsters[0]);
         },
         {"940 slot 0 skip", "940 slot 1 skip"}},
        {"a state mid-phase ends it",
         [&](BattleFixture& f, BattleManager& b) {
             f.Frames(20);
             f.Tap("AbilityButton");
             f.Tap("Ability1");
             // The new state lands while slash waits for its target. The menu must close and the
             // choice be dropped, or the next tap on the model would send slash into round 1.
             f.Deliver(Opening(1));
             EXPECT_FALSE(b.abilitySelection->GetGameObject().ActiveSelf());
             f.Frames(20);
             f.TapModel(*b.OtherMonsters[0]);  // the earlier turn's target tap: nothing
             f.Tap("AbilityButton");
             // Ability0 is rest, which needs no target and goes out as a skip.
             f.Tap("Ability0");  // the rest of the new turn, once
             f.Seconds(0.2);
         },
         {"940 slot 0 skip"}},
        {"a forfeit mid-phase shows one result and leaves once",
         [&](BattleFixture& f, BattleManager& b) {
             D::PlayerLeftBattle left;
             left.HasCanceled = true;
             f.Deliver(left);
             f.Deliver(left);
             f.Deliver(Opening(1));  // dropped after the result
             EXPECT_TRUE(b.IsResultShown());
             EXPECT_EQ(b.BattleResultUI->resultLabel->text(), BattleManager::kForfeit);
             EXPECT_FALSE(b.InInputPhase());
             f.Tap("ResultClose");
             f.Tap("ResultClose");
             // Two taps on the close button and this direct call all ask to leave, yet a single
             // 906 may go out.
             b.EndBattleScene();
             f.Seconds(1.0);
         },
         {"906"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One battle per case: a fresh fixture each time.
        struct One : BattleFixture {
            // gtest declares TestBody pure virtual, so a fixture built by hand has to define it,
            // even though it is not run here.
            void TestBody() override {}
        } f;
        BattleManager& b = f.Open();
        f.Deliver(Opening());
        f.Frames(1);
        c.play(f, b);
        EXPECT_EQ(f.Sent(), c.sent);
    }
}

}  // namespace
}  // namespace BattleTest
