// The sandbox's battles: the rules that make its rounds, when a battle starts, and what it adds to the
// configuration.
#include "tools/sandbox/SandboxBattle.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/data/BattleRound.h"
#include "backend/data/LeaveBattleRequest.h"
#include "backend/data/PlayerPos.h"
#include "backend/data/SlotData.h"
#include "backend/data/config/Conf.h"
#include "backend/net/MessageHandler.h"
#include "tools/sandbox/SandboxGameServer.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using R = TestPeers::BattleRecords;
using Rules = Tools::SandboxBattleRules;
using Actions = TestPeers::BattlePeer::Actions;

// The player who owns the openings below. The other ids used here, 99 and 5, stand for somebody
// else.
constexpr std::int32_t kPlayer = 1;

// Gives -1 for an empty slot, so that it can't be mistaken for a fainted monster, which stays in
// its slot with 0 HP. A slot number past the field throws from at().
std::int32_t HpOf(const R::StatePtr& state, std::size_t slot) {
    const auto& m = state->Slots.at(slot)->Monster;
    return m ? m->CurrentStats.at(D::Stat::HP) : -1;
}

// A state's slot as "id hp/sp" ("-" for none).
std::string SlotText(const R::StatePtr& state, std::size_t slot) {
    const auto& m = state->Slots.at(slot)->Monster;
    if (!m)
        return "-";
    // HP comes first and stamina second: "sandbox-1 34/18" is 34 HP and 18 stamina.
    return m->Id.value_or("") + " " + std::to_string(m->CurrentStats.at(D::Stat::HP)) + "/" +
           std::to_string(m->CurrentStats.at(D::Stat::STA));
}

// The opening with other numbers on the field: slot -> hp, sp.
R::StatePtr OpeningWith(const std::map<std::size_t, std::pair<int, int>>& stats, int reserveHp = 32) {
    // Only current stats are overwritten; the maxima stay those of the opening, which is what lets
    // a case start below them and check the cap.
    auto state = Rules::Opening("b", kPlayer, 1);
    for (const auto& [slot, hpSp] : stats) {
        auto& m = state->Slots.at(slot)->Monster;
        m->CurrentStats[D::Stat::HP] = hpSp.first;
        m->CurrentStats[D::Stat::STA] = hpSp.second;
    }
    // The third monster in the player's list is the reserve, sandbox-3. Its HP is written on every
    // call; the default of 32 is the number it opens with, and 0 makes it unfit to be swapped in.
    state->Fighters.at(0)->Monsters.at(2)->Monster->CurrentStats[D::Stat::HP] = reserveHp;
    return state;
}

// Plays one round from a prepared state per case and compares the field, the winner and which
// slots produced a result. An action that comes to nothing leaves no result, so the list of slots
// tells a refused action from one that merely changed no number.
TEST(SandboxBattleRulesTest, RoundsFollowTheFixedNumbers) {
    using A = D::BaseAction;
    struct Case {
        const char* name;
        R::StatePtr last;
        Actions round;
        // Slots 0 to 2 after the round, the winner and the slots whose results came, in order.
        std::vector<std::string> slots;
        std::int32_t winner;
        std::vector<std::int32_t> results;
    };
    // The opening is sandbox-1 40/20, sandbox-2 36/16 and wild-1 40/20. A tackle costs 2 stamina
    // and takes 8 HP, a vine lash costs 5 and takes 12, so the first case leaves the wild monster
    // at 40 - 8 - 12 = 20. Its own strike takes 6 HP from the first standing monster and costs it
    // no stamina: 40 - 6 = 34. In the rest case sandbox-1 goes 20 + 10 - 6 = 24 HP and 5 + 10 = 15
    // stamina, while the skip also restores sandbox-2, capped at 36/16.
    const Case cases[] = {
        {"abilities hit, the wild monster strikes back",
         Rules::Opening("b", kPlayer, 1),
         {A::CreateAbilityAction(0, "tackle", {2}), A::CreateAbilityAction(1, "vine_lash", {2})},
         {"sandbox-1 34/18", "sandbox-2 36/11", "wild-1 20/20"},
         0,
         {0, 1, 2}},
        {"a rest restores up to the maxima",
         OpeningWith({{0, {20, 5}}, {1, {33, 15}}}),
         {A::CreateAbilityAction(0, "rest", {}), A::CreateSkipAction(1)},
         {"sandbox-1 24/15", "sandbox-2 36/16", "wild-1 40/20"},
         0,
         {0, 1, 2}},
        {"a swap brings the reserve in",
         Rules::Opening("b", kPlayer, 1),
         {A::CreateSkipAction(0), A::CreateSwapAction(1, "sandbox-3")},
         {"sandbox-1 34/20", "sandbox-3 32/18", "wild-1 40/20"},
         0,
         {0, 1, 2}},
        {"a swap of a monster on the field does nothing",
         Rules::Opening("b", kPlayer, 1),
         {A::CreateSkipAction(0), A::CreateSwapAction(1, "sandbox-1")},
         {"sandbox-1 34/20", "sandbox-2 36/16", "wild-1 40/20"},
         0,
         {0, 2}},
        {"a fainted reserve does not come in",
         OpeningWith({}, 0),
         {A::CreateSkipAction(0), A::CreateSwapAction(1, "sandbox-3")},
         {"sandbox-1 34/20", "sandbox-2 36/16", "wild-1 40/20"},
         0,
         {0, 2}},
        {"the wild monster faints at 0 HP and strikes no more",
         OpeningWith({{2, {10, 20}}}),
         {A::CreateAbilityAction(0, "flame_burst", {2}), A::CreateAbilityAction(1, "tackle", {2})},
         {"sandbox-1 40/15", "sandbox-2 36/14", "wild-1 0/20"},
         Rules::kTeamA,
         {0, 1}},
        {"the player's last monster falls: the wild side wins; a fainted slot is not waited for",
         OpeningWith({{0, {3, 20}}, {1, {0, 16}}}, 0),
         {A::CreateAbilityAction(0, "tackle", {2})},
         {"sandbox-1 0/18", "sandbox-2 0/16", "wild-1 32/20"},
         Rules::kTeamB,
         {0, 2}},
        {"targets outside the field or unknown abilities hit nothing",
         Rules::Opening("b", kPlayer, 1),
         {A::CreateAbilityAction(0, "tackle", {7, -1, 3}), A::CreateAbilityAction(1, "no_such", {2})},
         {"sandbox-1 34/18", "sandbox-2 36/16", "wild-1 40/20"},
         0,
         {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No item lookup is passed, as none of these rounds uses an item.
        const R::StatePtr next = Rules::Next(*c.last, c.round, kPlayer);
        // A null state means that the round was not accepted, so nothing after this line could be
        // read.
        ASSERT_NE(next, nullptr);
        // Each case starts from an opening, so the round it produces is the first.
        EXPECT_EQ(next->Round->Number, 1);
        EXPECT_EQ(next->WinnerTeam, c.winner);
        EXPECT_EQ((std::vector<std::string>{SlotText(next, 0), SlotText(next, 1), SlotText(next, 2)}),
                  c.slots);
        // Against a wild monster the fourth slot stays empty, which is why a tackle aimed at slot
        // 3 hits nothing above though its stamina is still spent.
        EXPECT_EQ(SlotText(next, 3), "-");
        // The order matters here: the player's slots resolve before the wild monster's. A slot is
        // absent if its monster had fainted or its action was void.
        std::vector<std::int32_t> results;
        for (const auto& r : next->Round->Results)
            results.push_back(r->Slot);
        EXPECT_EQ(results, c.results);
        // The fighters' lists carry the same numbers as the field.
        for (const auto& slot : next->Fighters.at(0)->Monsters)
            for (std::size_t s = 0; s < 2; ++s)
                if (next->Slots[s]->Monster && next->Slots[s]->Monster->Id == slot->Monster->Id) {
                    // Monsters are matched by id and not by position, because after a swap the
                    // slot holds sandbox-3 while the list keeps its own order. A monster that is
                    // not on the field matches neither slot and is passed over.
                    EXPECT_EQ(slot->Monster->CurrentStats.at(D::Stat::HP), HpOf(next, s));
                }
    }
}

// All cases start from sandbox-1 at 20/5 and sandbox-2 at 33/15, low enough for a heal to show
// and, for sandbox-2, close enough to the maximum for the cap to show.
TEST(SandboxBattleRulesTest, HealAndCatchItemsResolveAndOthersDoNothing) {
    using A = D::BaseAction;
    // The rules learn what a stack is only through this function. The second member marks an item
    // that heals, the third one that catches.
    const Rules::ItemLookup items = [](const std::string& stack) -> std::optional<Rules::Item> {
        if (stack == "potion")
            return Rules::Item{1, true, false};
        if (stack == "net")
            return Rules::Item{3, false, true};
        // Known to the lookup but neither healing nor catching, so that using it has no effect and
        // gives no result.
        if (stack == "candy")
            return Rules::Item{4, false, false};
        // A stack the lookup does not know, such as one the player does not own, is treated like
        // an item of no use.
        return std::nullopt;
    };
    struct Case {
        const char* name;
        Actions round;
        std::vector<std::string> slots;
        std::int32_t winner;
        std::vector<std::int32_t> results;
    };
    // The potion restores 15 HP and no stamina: sandbox-1 goes 20 + 15 - 6 = 29 and keeps 5, while
    // sandbox-2 stops at 36 and keeps 15. A catch sets the wild monster to 0 HP, so it does not
    // strike, yet the skip in slot 1 still resolves. In the last case both items are void and only
    // the strike remains: 20 - 6 = 14.
    const Case cases[] = {
        {"a heal restores its target, up to the maximum",
         {A::CreateItemAction(0, 0, "potion"), A::CreateItemAction(1, 1, "potion")},
         {"sandbox-1 29/5", "sandbox-2 36/15", "wild-1 40/20"},
         0,
         {0, 1, 2}},
        {"a catch at the wild monster catches it and ends the battle",
         {A::CreateItemAction(0, 2, "net"), A::CreateSkipAction(1)},
         {"sandbox-1 20/5", "sandbox-2 36/16", "wild-1 0/20"},
         Rules::kTeamA,
         {0, 1}},
        {"a catch at the player's own monster, an item of no use and an unknown stack do nothing",
         {A::CreateItemAction(0, 1, "net"), A::CreateItemAction(1, 2, "candy")},
         {"sandbox-1 14/5", "sandbox-2 33/15", "wild-1 40/20"},
         0,
         {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is built anew for each case, so no case sees the numbers another one left.
        const R::StatePtr next =
            Rules::Next(*OpeningWith({{0, {20, 5}}, {1, {33, 15}}}), c.round, kPlayer, items);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->WinnerTeam, c.winner);
        EXPECT_EQ((std::vector<std::string>{SlotText(next, 0), SlotText(next, 1), SlotText(next, 2)}),
                  c.slots);
        std::vector<std::int32_t> results;
        for (const auto& r : next->Round->Results)
            results.push_back(r->Slot);
        EXPECT_EQ(results, c.results);
    }
    // Without a lookup an item does nothing.
    const R::StatePtr plain =
        Rules::Next(*Rules::Opening("b", kPlayer, 1),
                    {A::CreateItemAction(0, 0, "potion"), A::CreateSkipAction(1)}, kPlayer);
    ASSERT_NE(plain, nullptr);
    // The two results are the skip and the wild monster's strike; the potion leaves none. The
    // round is still accepted, since a void action counts as the slot's answer.
    EXPECT_EQ(plain->Round->Results.size(), 2u);
}

// Against another player's two monsters: both strike, and the battle is won only once both are down.
TEST(SandboxBattleRulesTest, APlayerBattleFollowsTheSameNumbers) {
    using A = D::BaseAction;
    // Sets only the HP of the other player's two monsters, duel-1 in slot 2 and duel-2 in slot 3.
    // Their stamina stays at 20, and striking does not lower it.
    const auto opening = [](int firstHp, int secondHp) {
        auto state = Rules::PlayerOpening("d", kPlayer, 99, "Wanderer");
        state->Slots.at(2)->Monster->CurrentStats[D::Stat::HP] = firstHp;
        state->Slots.at(3)->Monster->CurrentStats[D::Stat::HP] = secondHp;
        return state;
    };
    struct Case {
        const char* name;
        R::StatePtr last;
        Actions round;
        std::vector<std::string> slots;  // 0 to 3 after the round
        std::int32_t winner;
        std::vector<std::int32_t> results;
    };
    // Each standing opponent takes 6 HP from the first standing monster of the player: two strikes
    // give 40 - 12 = 28, one gives 34. With 8 and 12 HP the opponents fall to exactly 0 from a
    // tackle and a vine lash, and neither strikes back.
    const Case cases[] = {
        {"both of the other player's monsters strike the first standing one",
         opening(40, 40),
         {A::CreateAbilityAction(0, "tackle", {2}), A::CreateAbilityAction(1, "vine_lash", {3})},
         {"sandbox-1 28/18", "sandbox-2 36/11", "duel-1 32/20", "duel-2 28/20"},
         0,
         {0, 1, 2, 3}},
        {"one of them down: the other strikes alone",
         opening(8, 40),
         {A::CreateAbilityAction(0, "tackle", {2}), A::CreateSkipAction(1)},
         {"sandbox-1 34/18", "sandbox-2 36/16", "duel-1 0/20", "duel-2 40/20"},
         0,
         {0, 1, 3}},
        {"both down: the player wins",
         opening(8, 12),
         {A::CreateAbilityAction(0, "tackle", {2}), A::CreateAbilityAction(1, "vine_lash", {3})},
         {"sandbox-1 40/18", "sandbox-2 36/11", "duel-1 0/20", "duel-2 0/20"},
         Rules::kTeamA,
         {0, 1}},
    };
    // Every stack is a catching item here. The table uses no items, so this matters only for the
    // catch tried after the loop.
    const Rules::ItemLookup net = [](const std::string&) { return Rules::Item{3, false, true}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const R::StatePtr next = Rules::Next(*c.last, c.round, kPlayer, net);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->WinnerTeam, c.winner);
        EXPECT_EQ((std::vector<std::string>{SlotText(next, 0), SlotText(next, 1), SlotText(next, 2),
                                            SlotText(next, 3)}),
                  c.slots);
        std::vector<std::int32_t> results;
        for (const auto& r : next->Round->Results)
            results.push_back(r->Slot);
        EXPECT_EQ(results, c.results);
    }
    // Another player's monster is nobody's to catch.
    const R::StatePtr caught = Rules::Next(
        *opening(40, 40), {A::CreateItemAction(0, 2, "net"), A::CreateSkipAction(1)}, kPlayer, net);
    ASSERT_NE(caught, nullptr);
    // Untouched at 40/20: the same net that ends a wild battle has no effect on a monster with an
    // owner.
    EXPECT_EQ(SlotText(caught, 2), "duel-1 40/20");
    EXPECT_EQ(caught->WinnerTeam, 0);
}

// Each result of a round as "<slot> <part>": ability (with its reaction), skip, burn (its damage and
// whether it ends the buff).
std::vector<std::string> Parts(const R::StatePtr& state) {
    // Writes the parts in a fixed order whatever the round held, so whole rounds can be compared
    // as text. A result with none of these parts, such as a swap, is just its slot number.
    std::vector<std::string> out;
    for (const auto& r : state->Round->Results) {
        std::string line = std::to_string(r->Slot);
        // A burn is a result of its own, listed under the slot that burns. "2 burn Burning 2:4
        // ends" reads: slot 2 burns, slot 2 loses 4 HP, and the buff is over.
        if (r->BuffDamage) {
            line += " burn " + r->BuffDamage->Reaction.value_or("?");
            for (const auto& d : r->BuffDamage->Damages)
                line += " " + std::to_string(d->TargetSlot) + ":" + std::to_string(d->Dmg);
            line += r->BuffDamage->HasFinished ? " ends" : "";
        }
        if (r->Ability)
            line += " " + r->Ability->AbilityId.value_or("?");
        if (r->Skip)
            line += " skip";
        // Appended to the ability's own line, since the reaction belongs to the strike that caused
        // it: "2 tackle reaction Burning".
        if (r->Reaction)
            line += " reaction " + *r->Reaction;
        out.push_back(line);
    }
    return out;
}

// The wild monster's first strike sets it burning; the next round's burn hurts it once and ends, before
// anyone acts.
TEST(SandboxBattleRulesTest, TheFirstStrikeSetsTheWildMonsterBurningAndTheNextRoundsBurnEndsIt) {
    using A = D::BaseAction;
    using Lines = std::vector<std::string>;
    // Two skips are the least the player can send for a full round, and they leave the wild
    // monster's part undisturbed.
    const Actions skips{A::CreateSkipAction(0), A::CreateSkipAction(1)};
    const R::StatePtr round1 = Rules::Next(*Rules::Opening("b", kPlayer, 1), skips, kPlayer);
    ASSERT_NE(round1, nullptr);
    EXPECT_EQ(Parts(round1), (Lines{"0 skip", "1 skip", "2 tackle reaction Burning"}));

    // Built on round1, since the burn is carried in the state from one round to the next.
    const R::StatePtr round2 =
        Rules::Next(*round1, {A::CreateAbilityAction(0, "tackle", {2}), A::CreateSkipAction(1)}, kPlayer);
    ASSERT_NE(round2, nullptr);
    EXPECT_EQ(Parts(round2), (Lines{"2 burn Burning 2:4 ends", "0 tackle", "1 skip", "2 tackle"}));
    EXPECT_EQ(SlotText(round2, 2), "wild-1 28/20");  // 40 - 4 - 8

    // No burn and no new reaction: only the first strike of the battle sets the monster alight.
    const R::StatePtr round3 = Rules::Next(*round2, skips, kPlayer);
    ASSERT_NE(round3, nullptr);
    EXPECT_EQ(Parts(round3), (Lines{"0 skip", "1 skip", "2 tackle"}));

    // A burn that fells it: the tackle at it hits nothing, it strikes no more, and the player wins.
    round1->Slots.at(2)->Monster->CurrentStats[D::Stat::HP] = 3;
    // Branches off round1 a second time, now with 3 HP left. The burn is still reported as 4, but
    // HP stops at 0 and does not go to -1.
    const R::StatePtr felled =
        Rules::Next(*round1, {A::CreateAbilityAction(0, "tackle", {2}), A::CreateSkipAction(1)}, kPlayer);
    ASSERT_NE(felled, nullptr);
    EXPECT_EQ(Parts(felled), (Lines{"2 burn Burning 2:4 ends", "0 tackle", "1 skip"}));
    // Index 0 is the burn, so index 1 is the tackle from slot 0. It is still listed as an action,
    // with no damage, because its target fell before it acted.
    EXPECT_TRUE(felled->Round->Results[1]->Ability->Damages.empty());
    EXPECT_EQ(SlotText(felled, 2), "wild-1 0/20");
    EXPECT_EQ(felled->WinnerTeam, Rules::kTeamA);
}

// Next answers null for each round it does not accept, and these are the reasons for it: an action
// missing, a player who is not in the battle, and a battle already decided.
TEST(SandboxBattleRulesTest, ARoundWaitsForEveryStandingMonsterAndAWonBattleTakesNoMore) {
    const auto opening = Rules::Opening("b", kPlayer, 1);
    EXPECT_EQ(Rules::Next(*opening, {D::BaseAction::CreateSkipAction(0)}, kPlayer), nullptr);
    // Two actions for slot 0 do not make up for the missing one of slot 1: it is the slots that
    // count, not the number of actions.
    EXPECT_EQ(Rules::Next(*opening, {D::BaseAction::CreateSkipAction(0), D::BaseAction::CreateSkipAction(0)},
                          kPlayer),
              nullptr);
    // Another player's battle is none of this player's.
    EXPECT_EQ(
        Rules::Next(*opening, {D::BaseAction::CreateSkipAction(0), D::BaseAction::CreateSkipAction(1)}, 5),
        nullptr);
    auto won = OpeningWith({{2, {0, 20}}});
    // The winner is set by hand, as OpeningWith changes numbers only. Both actions are present, so
    // a missing one can't be the cause of the null.
    won->WinnerTeam = Rules::kTeamA;
    EXPECT_EQ(
        Rules::Next(*won, {D::BaseAction::CreateSkipAction(0), D::BaseAction::CreateSkipAction(1)}, kPlayer),
        nullptr);
}

// The configuration's species carry their abilities, and the abilities are of all four kinds.
TEST(SandboxBattleTest, TheConfigurationHoldsTheSpeciesAndAbilitiesOfEveryKind) {
    TestPeers::AccountServicePeer accounts("HL-TEST");
    Tools::SandboxGameServer server(accounts, {});
    // The body is JSON within JSON: a string whose text is the configuration. Parsing without
    // exceptions turns a malformed body into a value that is not a string, which the next check
    // reports.
    const auto outer = nlohmann::json::parse(server.ConfigsBody(), nullptr, false);
    ASSERT_TRUE(outer.is_string());
    // The configuration is shared by the whole process, so the one in place is remembered here and
    // put back at the end of the test.
    const auto previous = D::Config::Conf::Data();
    std::string error;
    const auto conf = D::Config::Conf::Load(outer.get<std::string>(), &error);
    ASSERT_NE(conf, nullptr) << error;
    // Counts over all three species together; a single species need not have every kind.
    std::map<D::AbilityType, int> kinds;
    for (std::int32_t type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        const auto species = conf->GetMonster(type);
        ASSERT_NE(species, nullptr);
        EXPECT_EQ(species->AbilityIds.size(), 4u);
        for (const auto& id : species->AbilityIds) {
            const auto ability = conf->GetAbility(id);
            // Each id a species lists must resolve in the same configuration, or the client would
            // have a move it can't describe.
            ASSERT_NE(ability, nullptr) << id;
            ++kinds[ability->Type];
        }
    }
    EXPECT_EQ(kinds.size(), 4u);
    D::Config::Conf::SetData(previous);
}

// A position report as the client would send it, already serialized, at height 0.
TestPeers::Bytes At(float x, float z) {
    D::PlayerPos pos;
    pos.Pos = {x, 0, z};
    return *Backend::Net::MessageHandler().Serialize(pos);
}

// A battle starts when a reported position comes within reach of the encounter, and once more only after
// the player has left that reach.
TEST(SandboxBattleTest, ReachStartsOneBattleAndReArmsOnceLeft) {
    // One battle object lives through all the steps, as what is tested is what it remembers
    // between frames.
    TestPeers::GameServerPeer peer;
    Tools::SandboxWorld world;
    Tools::SandboxBattle battle(peer, world);
    const auto& e = world.EncounterPos;
    // Fractions of the reach, so the test holds if kReach changes. Each step moves along one axis
    // only, which makes the offset the distance itself: 0.9 of the reach is inside, 1.5 is
    // outside.
    const float inside = Tools::SandboxBattle::kReach * 0.9f, outside = Tools::SandboxBattle::kReach * 1.5f;
    const auto leave = *Backend::Net::MessageHandler().Serialize(D::LeaveBattleRequest{});
    struct Step {
        const char* name;
        TestPeers::Bytes frame;
        bool inBattle;
    };
    // The order is the test: each step relies on the state the one before it left. "still near"
    // repeats the very position that started the battle and must not start another; only after
    // "left the reach" does coming near count again.
    const Step steps[] = {
        {"far", At(e.X + outside, e.Z), false},
        {"near", At(e.X, e.Z + inside), true},
        {"left the battle", leave, false},
        {"still near", At(e.X, e.Z + inside), false},
        {"left the reach", At(e.X - outside, e.Z), false},
        {"near again", At(e.X - inside, e.Z), true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // A frame the battle handles has an answer even if no battle starts or ends by it.
        EXPECT_TRUE(battle.Answer(s.frame).has_value());
        EXPECT_EQ(battle.InBattle(), s.inBattle);
    }
    // A frame that is no message the battle knows gets no value at all, which sets it apart from
    // one that was handled without effect.
    EXPECT_FALSE(battle.Answer(TestPeers::Bytes{0x01}).has_value());
}

}  // namespace
