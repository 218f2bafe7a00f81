// The battle's menus through taps (ability menu, swap menu, result screen), the camera rig, the bars of
// a position and the battle's sprite table.
#include <gtest/gtest.h>

#include <regex>

#include "battle/menus/AbilityUI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/ui/UI.h"
#include "tests/battle/BattleFixture.h"
#include "tests/support/ContentFolder.h"

namespace BattleTest {
namespace {

using Strings = std::vector<std::string>;
using Harrowlane::Core::Battle::MonsterSlot;

// A battle that can be created as a local variable, so that a loop can start each case from a
// fresh scene and peer.
struct One : BattleFixture {
    void TestBody() override {}
};

R::StatePtr Me(std::vector<R::MonsterPtr> mine, std::int32_t round = 0) {
    auto wild = R::Monster("w1", 2, 30, 30, 10, 10, {"rest"});
    // With a single monster the place of slot 1 stays as a null entry, so the wild monster keeps
    // index 2, matching the slot its fighter controls.
    std::vector<R::MonsterPtr> slots{mine[0], mine.size() > 1 ? mine[1] : nullptr, wild};
    std::vector<std::int32_t> control{0};
    if (mine.size() > 1)
        control.push_back(1);
    return R::State("b1", round,
                    {R::Fighter(BattleFixture::kMe, true, control, mine), R::Fighter(0, false, {2}, {wild})},
                    slots);
}

// Rest is usable in every case, slash and blaze depend on the monster's stamina, and nova on its
// own load counter. With 20 stamina, slash (2) is open and blaze (50) is not; nova opens at 3 of
// 3, whatever the stamina.
TEST(BattleAbilityMenuTest, EachAbilityIsUsableAsItsTypeSays) {
    struct Case {
        const char* name;
        std::int32_t sta, load;
        std::vector<bool> usable;  // rest, slash (2), blaze (50), nova (load 3)
        Strings sp;
    };
    const Case cases[] = {
        {"tired", 1, 0, {true, false, false, false}, {"", "2 STP", "50 STP", "0 / 3"}},
        {"rested", 20, 2, {true, true, false, false}, {"", "2 STP", "50 STP", "2 / 3"}},
        {"full, ultimate loaded", 60, 3, {true, true, true, true}, {"", "2 STP", "50 STP", "3 / 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        One f;
        BattleManager& b = f.Open();
        auto m = R::Monster("m1", 1, 40, 40, c.sta, 60, {"rest", "slash", "blaze", "nova"});
        // Index 3 is nova. Its load has to be set before the state is delivered, because the
        // buttons are checked against what that state brought.
        m->Abilities[3]->Load = c.load;
        f.Deliver(Me({m}));
        f.Frames(2);
        ASSERT_TRUE(b.waitingForPlayerAction);
        const auto& buttons = b.abilitySelection->abilityButtons;
        ASSERT_EQ(buttons.size(), 4u);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // A button that cannot be used is both non-interactable and dimmed to 0.3; the two are
            // checked together so that look and behaviour cannot drift apart.
            EXPECT_EQ(buttons[i]->Button->interactable, c.usable[i]) << i;
            EXPECT_FLOAT_EQ(buttons[i]->cg->alpha, c.usable[i] ? 1.0f : 0.3f) << i;
            EXPECT_EQ(buttons[i]->SP->text(), c.sp[i]) << i;
            EXPECT_EQ(buttons[i]->GetGameObject().Name(), "Ability" + std::to_string(i));
        }
        // A dimmed button takes no tap.
        f.Tap("AbilityButton");
        // Blaze is the probe because it costs 50: the tap may start the wait for a target just in
        // the case with 60 stamina.
        f.Tap("Ability2");
        EXPECT_EQ(b.abilitySelection->IsWaitingForTarget(), c.usable[2]);
    }
}

// Follows one choice through the ability menu. Picking another ability moves the highlight instead
// of adding one, and closing the menu while it waits for a target clears the choice without using
// up the turn.
TEST_F(BattleFixture, TheHighlightFollowsTheChoiceAndClosingWhileWaitingForgetsIt) {
    BattleManager& b = Open();
    // With 60 stamina both slash and blaze can be chosen, so the highlight has somewhere to move.
    Deliver(Me({R::Monster("m1", 1, 40, 40, 60, 60, {"rest", "slash", "blaze"})}));
    Frames(20);
    auto highlighted = [&] {
        std::vector<bool> out;
        for (const auto& button : b.abilitySelection->abilityButtons)
            out.push_back(button->HighlightImg->ActiveSelf());
        return out;
    };
    Tap("AbilityButton");
    EXPECT_FALSE(b.abilitySelection->abilityBtn->ActiveSelf());
    EXPECT_EQ(highlighted(), (std::vector<bool>{false, false, false}));
    Tap("Ability1");
    EXPECT_EQ(highlighted(), (std::vector<bool>{false, true, false}));
    Tap("Ability2");
    EXPECT_EQ(highlighted(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(b.abilitySelection->selectedAbilityId, "blaze");
    EXPECT_TRUE(b.abilitySelection->selectMonsterHint->ActiveSelf());
    // Monsters accept taps while a target is awaited. The same check after the close expects the
    // opposite.
    EXPECT_TRUE(b.OtherMonsters[0]->monsterObj->IsInteractable());
    Tap("AbilityClose");
    EXPECT_FALSE(b.abilitySelection->GetGameObject().ActiveSelf());
    EXPECT_TRUE(b.abilitySelection->abilityBtn->ActiveSelf());
    EXPECT_EQ(b.abilitySelection->selectedAbilityId, "");
    EXPECT_FALSE(b.abilitySelection->selectMonsterHint->ActiveSelf());
    EXPECT_FALSE(b.OtherMonsters[0]->monsterObj->IsInteractable());
    // The tap lands where the target was a moment ago. Had the choice survived the close, blaze
    // would be sent here.
    TapModel(*b.OtherMonsters[0]);
    EXPECT_EQ(Sent(), Strings{});
    EXPECT_TRUE(b.waitingForPlayerAction);
}

// The reserve is r1, r2 and r3, in button order. A button is disabled either because its monster
// has fainted or because an earlier slot already chose it this round.
TEST_F(BattleFixture, TheSwapMenuOffersOnlyLivingReserveMonstersNotChosenThisRound) {
    BattleManager& b = Open();
    auto a = R::Monster("a", 1, 40, 40, 20, 20, {"rest"});
    auto c = R::Monster("c", 2, 30, 30, 10, 10, {"rest"});
    // No HP left, so r1 keeps its button but cannot be picked.
    auto fainted = R::Monster("r1", 1, 0, 40, 0, 20, {"rest"});
    auto r2 = R::Monster("r2", 2, 30, 30, 10, 10, {"rest"});
    auto r3 = R::Monster("r3", 1, 30, 40, 10, 20, {"rest"});
    Deliver(Me({a, c, fainted, r2, r3}));
    Frames(20);
    auto enabled = [&] {
        std::vector<bool> out;
        for (const auto& button : b.monsterSwap->squadMonsterBtns)
            out.push_back(button->selectionBtn->interactable);
        return out;
    };
    ASSERT_EQ(b.monsterSwap->squadMonsterBtns.size(), 3u);
    EXPECT_EQ(b.monsterSwap->teamMonster->Data->Id, "c");  // the teammate of the first on the field
    Tap("SwapButton");
    Seconds(0.6);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, true, true}));
    EXPECT_FLOAT_EQ(b.monsterSwap->squadMonsterBtns[0]->cg->alpha, 0.3f);
    // The preselection skips disabled entries: r1 comes first in the reserve but r2 is taken.
    EXPECT_EQ(b.monsterSwap->selectedMonsterId, "r2");
    Tap("ChooseButton");
    // Long enough for the swap menu to close, the battle screen to return and slot 1 to be asked.
    Seconds(1.2);
    ASSERT_EQ(b.currentSlot, 1);
    // The teammate shown is the other monster on the field, so it changes from c to a when the
    // turn passes from slot 0 to slot 1.
    EXPECT_EQ(b.monsterSwap->teamMonster->Data->Id, "a");
    EXPECT_TRUE(b.optionsPanel->ActiveSelf());
    EXPECT_TRUE(b.waitingForPlayerAction);
    Tap("SwapButton");  // the battle screen's scale came back with the swap menu's close: it takes taps
    Seconds(0.6);
    EXPECT_TRUE(b.monsterSwap->GetGameObject().ActiveSelf());
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true}));  // r2 is on its way in
    // With r1 fainted and r2 already chosen, the preselection moves on to r3.
    EXPECT_EQ(b.monsterSwap->selectedMonsterId, "r3");
    Tap("SwapClose");
    Seconds(0.6);
    EXPECT_FALSE(b.monsterSwap->GetGameObject().ActiveSelf());
    // Closing the menu for slot 1 sends nothing, so the swap of slot 0 stays the one action.
    EXPECT_EQ(Sent(), Strings{"940 slot 0 swap r2"});
}

// Both monsters stand on the field here, the second one fainted, so the menu has nobody to
// preselect. Choosing then logs a warning, sends nothing and leaves the turn open, so the player
// can still do something else.
TEST_F(BattleFixture, WithoutALivingReserveMonsterChoosingOnlyWarns) {
    BattleManager& b = Open();
    Deliver(Me({R::Monster("a", 1, 40, 40, 20, 20, {"rest"}), R::Monster("r1", 1, 0, 40, 0, 20, {"rest"})}));
    Frames(20);
    // Capturing starts just before the menu is used, so that the warning is caught when the choice
    // is made.
    Platform::LogCapture log;
    Tap("SwapButton");
    Seconds(0.6);
    EXPECT_EQ(b.monsterSwap->selectedMonsterId, "");
    Tap("ChooseButton");
    Frames(2);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "selected monster id is null"));
    EXPECT_TRUE(b.waitingForPlayerAction);
    EXPECT_EQ(Sent(), Strings{});
}

// With slot 1 empty the teammate panel is hidden rather than filled with stale or missing data,
// while the panel of the current monster still shows a.
TEST_F(BattleFixture, AFighterWithOneMonsterShowsNoTeammateAndNoReserve) {
    BattleManager& b = Open();
    Deliver(Me({R::Monster("a", 1, 40, 40, 20, 20, {"rest"})}));
    Frames(3);
    ASSERT_TRUE(b.waitingForPlayerAction);
    EXPECT_FALSE(b.monsterSwap->teamMonster->GetGameObject().ActiveSelf());
    EXPECT_EQ(b.monsterSwap->currentTeamMonster->Data->Id, "a");
    EXPECT_TRUE(b.monsterSwap->squadMonsterBtns.empty());
}

// The number of visible reserve buttons has to follow each state in both directions: three
// monsters show one button, five show three, and two show none.
TEST_F(BattleFixture, LaterStatesWithMoreOrFewerReserveMonstersShowTheirButtons) {
    BattleManager& b = Open();
    auto m = [](const char* id) { return R::Monster(id, 1, 40, 40, 20, 20, {"rest"}); };
    Deliver(Me({m("a"), m("c"), m("r1")}));
    // Counts active buttons instead of taking the size of the list, so a button that is kept but
    // hidden does not count as shown.
    auto shown = [&] {
        int n = 0;
        for (const auto& button : b.monsterSwap->squadMonsterBtns)
            n += button->GetGameObject().ActiveSelf();
        return n;
    };
    EXPECT_EQ(shown(), 1);
    Deliver(Me({m("a"), m("c"), m("r1"), m("r2"), m("r3")}, 1));
    EXPECT_EQ(shown(), 3);
    Deliver(Me({m("a"), m("c")}, 2));
    EXPECT_EQ(shown(), 0);
}

// One, two and four monsters cover the result screen's layouts: a single tile, both tiles, and
// both tiles with two plain panels for the rest.
TEST(BattleResultTest, TheFirstTwoMonstersGetTilesAndTheRestPlainPanels) {
    struct Case {
        std::size_t monsters;
        bool second;
        std::size_t squad;
    };
    for (const Case& c : {Case{1, false, 0}, Case{2, true, 0}, Case{4, true, 2}}) {
        SCOPED_TRACE(c.monsters);
        One f;
        BattleManager& b = f.Open();
        std::vector<R::MonsterPtr> mine;
        // Index 1 is a Mossling and the others are Emberfoxes, so the two tiles list different
        // numbers of abilities. Index 3 has 0 HP to show how a fainted monster looks in the squad.
        for (std::size_t i = 0; i < c.monsters; ++i)
            mine.push_back(R::Monster("m" + std::to_string(i), i == 1 ? 2 : 1, i == 3 ? 0 : 30, 40, 10, 20));
        f.Deliver(Me(mine));
        b.ShowResultScreen("You won!");
        f.Frames(2);
        auto& screen = *b.BattleResultUI;
        auto panels = [](Platform::GameObject* container) {
            std::size_t n = 0;
            // Panels already marked for destruction may still hang under the container, so they
            // are left out of the count.
            for (auto* p : container->GetComponentsInChildren<MonsterMinPanelUI>())
                n += !p->GetGameObject().IsDestroyRequested();
            return n;
        };
        auto tiles = [](Platform::GameObject* container) {
            return container->GetComponentsInChildren<AbilityUI>().size();
        };
        EXPECT_TRUE(screen.teamMonster0->GetGameObject().ActiveSelf());
        EXPECT_EQ(screen.teamMonster0->Data->Id, mine[0]->Id);
        EXPECT_EQ(tiles(screen.abilityContainer0.Get()), 3u);  // Emberfox: rest, slash, blaze
        EXPECT_EQ(screen.teamMonster1->GetGameObject().ActiveSelf(), c.second);
        // A Mossling has two abilities in the configuration, rest and slash. Without a second
        // monster the container must stay empty, not just hidden.
        EXPECT_EQ(tiles(screen.abilityContainer1.Get()), c.second ? 2u : 0u);
        EXPECT_EQ(panels(screen.squadContainer.Get()), c.squad);
        if (c.squad == 2) {
            auto squad = screen.squadContainer->GetComponentsInChildren<MonsterMinPanelUI>();
            // The squad starts at the third monster and keeps the team's order.
            EXPECT_EQ(squad[0]->Data->Id, mine[2]->Id);
            EXPECT_FLOAT_EQ(squad[1]->cg->alpha, 0.3f);  // fainted
        }
    }
}

// The swap camera is attached to the monster while it is in use and must be detached afterwards,
// or it would go on moving with that model and share its fate.
TEST_F(BattleFixture, TheSwapCameraFollowsAMonsterAndGivesBackTheGroundCamera) {
    BattleManager& b = Open();
    Deliver(Opening());
    auto& rig = *b.battleCam;
    Platform::Transform& model = b.MyMonsters[1]->MonsterObjTransform();
    rig.ActivateMonsterSwapCam(model);
    EXPECT_EQ(rig.CurrentCam(), rig.monsterSwapCam.Get());
    EXPECT_TRUE(rig.monsterSwapCam->ActiveSelf());
    // Just one camera object of the rig may be active at a time, so each switch is checked on the
    // camera that comes in and on the one that goes out.
    EXPECT_FALSE(rig.playerSelectionCam->ActiveSelf());
    EXPECT_EQ(rig.monsterSwapCam->GetTransform().Parent(), &model);
    EXPECT_TRUE(rig.monsterSwapAnim->isPlaying());
    Frames(5);
    rig.StopMonsterSwapCam();
    // Stopping leads to the ground camera, not back to the selection camera.
    EXPECT_EQ(rig.CurrentCam(), rig.battleGroundCam.Get());
    EXPECT_TRUE(rig.battleGroundCam->ActiveSelf());
    EXPECT_FALSE(rig.monsterSwapCam->ActiveSelf());
    EXPECT_EQ(rig.monsterSwapCam->GetTransform().Parent(), nullptr);
    EXPECT_FALSE(rig.monsterSwapAnim->isPlaying());
}

// Changes a value behind the bar and watches the displayed one catch up over several frames. The
// text must read as whole numbers on every frame in between, and the bar must finish exactly on
// the target.
TEST_F(BattleFixture, ABarFrom100To40AtSpeed5SettlesWithinASecondShowingWholeNumbers) {
    BattleManager& b = Open();
    Deliver(Me({R::Monster("a", 1, 100, 100, 0, 0, {"rest"})}));
    auto& slot = *b.MyMonsters[0];
    // The value is written directly and the flag starts the animation; the flag clearing itself is
    // what tells the loop below that the bar has settled.
    slot.HP = 40;
    slot.shouldUpdateHP = true;
    slot.shouldUpdateSP = true;  // a maximum of 0: an empty bar, no number that is none
    int frames = 0;
    // regex_match has to match the entire text, so something like 63.5/100 fails.
    const std::regex whole("\\d+/100");
    // The cap of 120 frames ends the loop if the bar never settles, so the test fails on its
    // checks instead of hanging.
    while (slot.shouldUpdateHP && frames < 120) {
        Frames(1);
        ++frames;
        EXPECT_TRUE(std::regex_match(slot.hpText->text(), whole)) << slot.hpText->text();
    }
    const double seconds = frames * TestSupport::kFrame;  // about 0.93 s at any frame rate
    EXPECT_GE(seconds, 0.85);
    EXPECT_LE(seconds, 1.0);
    EXPECT_EQ(slot.hpText->text(), "40/100");
    // 40 of 100 fills 0.4 of the bar, and the displayed value has to land on 40 itself rather than
    // stop close to it.
    EXPECT_FLOAT_EQ(slot.hpIndicatorImg->fillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(slot.uiHP, 40.0f);
    EXPECT_EQ(slot.spText->text(), "0/0");
    // Dividing 0 by a maximum of 0 would give NaN, which fails this comparison.
    EXPECT_FLOAT_EQ(slot.spIndicatorImg->fillAmount(), 0.0f);
}

// The battle's sprite table on a bare controller (no socket): a content folder of three pictures, one of
// them slow (a chain of dependencies), and images to show them in.
class SpriteTable : public ::testing::Test {
public:
    // The files must be written and the folder set before the catalog's sprites are requested. Two
    // entries use the full addresses that the icon loaders build from a name; A and B are plain
    // addresses for LoadSprite.
    SpriteTable() {
        folder.Write("a.png", ContentTest::Png(1, 1, 255, 0, 0));
        folder.Write("b.png", ContentTest::Png(2, 2, 0, 255, 0));
        folder.Write("fire.png", ContentTest::Png(3, 3, 0, 0, 255));
        folder.Write("pyro.png", ContentTest::Png(4, 4, 0, 0, 255));
        Platform::Content::SetFolder(folder.Path());
        EXPECT_TRUE(Platform::Content::LoadCatalog(R"({"entries": [
          {"address": "A", "kind": "sprite", "file": "a.png"},
          {"address": "B", "kind": "sprite", "file": "b.png"},
          {"address": "Assets/Effects/Sprites/Ability/fireball.png", "kind": "sprite", "file": "fire.png"},
          {"address": "Assets/Effects/Sprites/Element/Pyro.png", "kind": "sprite", "file": "pyro.png"}]})",
                                                   "catalog.json"));
        auto& go = Platform::GameObject::Create("BattleManager");
        controller = &go.AddComponent<BattleManager>();
        for (auto*& image : images)
            image = &Platform::GameObject::Create("Icon").AddComponent<Platform::UI::Image>();
    }
    void Frames(int n) { engine->StepFrames(n, TestSupport::kFrame); }
    // Identifies a picture by its address, so a test can tell which request won without looking at
    // pixels.
    std::string Shown(int i) const { return images[i]->sprite ? images[i]->sprite->Address : "none"; }
    float Alpha(int i) const { return images[i]->color.a; }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the content
    // folder.
    Platform::EngineScope engine;
    ContentTest::ContentFolder folder;
    BattleManager* controller = nullptr;
    std::array<Platform::UI::Image*, 2> images{};
};

// The second request joins the first one's entry: two images, yet a reference count of 1. Both
// images must still receive the sprite when that one load completes.
TEST_F(SpriteTable, TwoRequestsOfOneAddressShareOneHandleAndBothShowIt) {
    controller->LoadSprite("A", *images[0]);
    controller->LoadSprite("A", *images[1]);
    Frames(10);
    EXPECT_EQ(Platform::Content::ReferenceCount("A"), 1);
    EXPECT_EQ(Shown(0), "A");
    EXPECT_EQ(Shown(1), "A");
    EXPECT_FLOAT_EQ(Alpha(1), 1.0f);
}

TEST_F(SpriteTable, ASlowLoadNeverOverwritesTheImagesNewerRequest) {
    // Holding an address keeps its load pending until the hold is lifted, which makes the late
    // arrival of A certain instead of a matter of timing.
    Platform::Content::Hold("A", true);
    controller->LoadSprite("A", *images[0]);
    Frames(2);
    controller->LoadSprite("B", *images[0]);
    Frames(10);
    EXPECT_EQ(Shown(0), "B");
    Platform::Content::Hold("A", false);
    Frames(10);
    EXPECT_EQ(Shown(0), "B");
    // A stays in the table although no image shows it: the image's newer request replaces what is
    // displayed, not the entry.
    EXPECT_EQ(controller->Sprites().Size(), 2u);
}

// At the moment of deactivation A is still loading and B is already shown, so both kinds of handle
// have to be given back.
TEST_F(SpriteTable, GoingInactiveReleasesEveryHandleRunningLoadsToo) {
    Platform::Content::Hold("A", true);
    controller->LoadSprite("A", *images[0]);
    controller->LoadSprite("B", *images[1]);
    Frames(10);
    ASSERT_EQ(Shown(1), "B");
    controller->GetGameObject().SetActive(false);
    EXPECT_EQ(Platform::Content::ReferenceCount("A"), 0);
    EXPECT_EQ(Platform::Content::ReferenceCount("B"), 0);
    // Lifting the hold would let the load of A finish now; its result must not reach the image
    // after the release.
    Platform::Content::Hold("A", false);
    Frames(10);
    EXPECT_EQ(Shown(0), "none");
    // Active again, a request loads afresh and its handle is the entry's, released with the next.
    controller->GetGameObject().SetActive(true);
    controller->LoadSprite("B", *images[1]);
    Frames(10);
    // A count of 1 shows that the new request holds one handle of its own, with nothing left over
    // from before the deactivation.
    EXPECT_EQ(Platform::Content::ReferenceCount("B"), 1);
    controller->GetGameObject().SetActive(false);
    EXPECT_EQ(Platform::Content::ReferenceCount("B"), 0);
}

// Ability names are lower-cased and lose their spaces on the way to an address, so Fire Ball
// becomes fireball.png, while element names are used unchanged, as in Pyro.png.
TEST_F(SpriteTable, IconsByNameOrNone) {
    struct Case {
        const char* name;
        bool ability;
        std::string shown;
        float alpha;
    };
    const Case cases[] = {
        {"Fire Ball", true, "Assets/Effects/Sprites/Ability/fireball.png", 1.0f},
        {"Pyro", false, "Assets/Effects/Sprites/Element/Pyro.png", 1.0f},
        {"None", false, "none", 0.0f},
        {"Unlisted", true, "none", 0.0f},  // a failed load leaves the image transparent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The image is reset to opaque white with no sprite, so an alpha of 0 can come just from
        // the loader and not from the case before.
        images[0]->sprite = nullptr;
        images[0]->color = {1, 1, 1, 1};
        if (c.ability)
            controller->LoadAbilitySprite(c.name, *images[0]);
        else
            controller->LoadElementSprite(c.name, *images[0]);
        Frames(10);
        EXPECT_EQ(Shown(0), c.shown);
        EXPECT_FLOAT_EQ(Alpha(0), c.alpha);
    }
    // The three entries are Fire Ball, Pyro and Unlisted; a load that failed keeps its place in
    // the table.
    EXPECT_EQ(controller->Sprites().Size(), 3u);  // "None" asked for nothing
}

}  // namespace
}  // namespace BattleTest
