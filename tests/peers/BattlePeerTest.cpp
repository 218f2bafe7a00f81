/*
 * Checks how a battle peer answers a client by handing it encoded frames through Answer and
 * decoding the frames that come back, with no client connected to the server. Helpers build a
 * small battle state and a skip action, and flatten the answers into round numbers or text lines,
 * so that a table of steps can be compared as plain values. All steps of a table run against one
 * peer, so their order matters and the totals checked afterwards depend on every step before them.
 * The last test needs no peer: it checks the record builders that the others rely on.
 */
#include "peers/BattlePeer.h"

#include <gtest/gtest.h>

#include "backend/data/BattleRound.h"
#include "backend/data/ChallengePlayer.h"
#include "backend/data/ChallengePlayerReply.h"
#include "backend/data/EnterRoomRequest.h"
#include "backend/data/EnterRoomResponse.h"
#include "backend/data/JoinBattleRequest.h"
#include "backend/data/LeaveBattleRequest.h"
#include "backend/data/StartBattleResponse.h"
#include "tests/support/Wire.h"

namespace {

using namespace TestPeers;
namespace D = Backend::Gloamkin::Data;
using R = BattleRecords;

BattleRecords::StatePtr Round(int number) {
    // The monster stands in slot 2, the one slot its fighter owns; slots 0 and 1 stay empty. The
    // fighter and the slot are given the same monster pointer.
    auto wild = R::Monster("w", 2, 10, 10, 5, 5);
    return R::State("b1", number, {R::Fighter(0, false, {2}, {wild})}, {nullptr, nullptr, wild});
}

std::vector<std::uint8_t> Action(int slot) {
    return TestSupport::Encode(*D::BaseAction::CreateSkipAction(slot));
}

// The round number of every state among the answers, -1 for any other frame.
std::vector<int> Rounds(const std::vector<Bytes>& answers) {
    std::vector<int> rounds;
    for (const Bytes& a : answers) {
        auto state = TestSupport::Decode<D::BattleData>(a);
        rounds.push_back(state && state->Round ? state->Round->Number : -1);
    }
    return rounds;
}

TEST(BattlePeerTest, EachStateGoesOnceTheRoundsActionsArrived) {
    GameServerPeer server;
    BattlePeer battle(server);
    battle.SetOpening(Round(0));
    // The second argument is how many actions must arrive before the state goes out: two for round
    // 1, then one for round 2.
    battle.QueueRound(Round(1), 2);
    battle.QueueRound(Round(2), 1);

    struct Step {
        const char* what;
        Bytes frame;
        std::vector<int> answered;
    };
    // The count starts again after each state: actions one and two release round 1, the third
    // alone releases round 2, and the fourth finds the queue empty and gets no answer.
    const std::vector<Step> steps{
        {"join", TestSupport::Encode(D::JoinBattleRequest{}), {0}},
        {"first action", Action(0), {}},
        {"second action", Action(1), {1}},
        {"one action", Action(0), {2}},
        {"no round queued", Action(0), {}},
        {"leave", TestSupport::Encode(D::LeaveBattleRequest{}), {}},
        {"not decodable", RoomScript::Frame(D::BaseAction::Type, {0xff, 0xff, 0xff}), {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(Rounds(battle.Answer(s.frame)), s.answered);
    }
    EXPECT_EQ(battle.Joins(), 1u);
    // The action that found no queued round still counts; the undecodable frame does not, although
    // it carries an action's type number.
    EXPECT_EQ(battle.ReceivedActions().size(), 4u);
    EXPECT_EQ(battle.Leaves(), 1u);
    // The opening that answers the join is not counted as a pushed round, so three states sent
    // give two here.
    EXPECT_EQ(battle.RoundsPushed(), 2u);
}

TEST(BattlePeerTest, ARuleMakesTheStatesAndTheRoomAnswersTheRest) {
    GameServerPeer server;
    BattlePeer battle(server);
    // The rule sees all actions gathered for the current round, and null means that no state goes
    // out yet. This one wants exactly one action, and that a skip.
    battle.SetRule([](const BattlePeer::Actions& round) -> BattleRecords::StatePtr {
        return round.size() == 1 && round[0]->Skip ? Round(5) : nullptr;
    });
    EXPECT_EQ(Rounds(battle.Answer(TestSupport::Encode(*D::BaseAction::CreateSwapAction(0, "m2")))),
              std::vector<int>{});
    EXPECT_EQ(Rounds(battle.Answer(Action(0))), std::vector<int>{});  // the round holds the swap already
    battle.SetOpening(Round(0));                                      // a new battle starts its round afresh
    EXPECT_EQ(Rounds(battle.Answer(Action(0))), std::vector<int>{5});

    D::EnterRoomRequest enter;
    enter.RoomId = "sandbox_room";
    const auto answers = battle.Answer(TestSupport::Encode(enter));
    ASSERT_FALSE(answers.empty());
    EXPECT_NE(TestSupport::Decode<D::EnterRoomResponse>(answers[0]), nullptr);
    EXPECT_EQ(battle.Room().EnteredRooms(), std::vector<std::string>{"sandbox_room"});
}

// Answers as "910 <player> vs <opponent> accepted|declined" and "904 <battle id> <fighter ids>".
std::vector<std::string> Described(const std::vector<Bytes>& answers) {
    std::vector<std::string> out;
    for (const Bytes& a : answers) {
        // The type number is the frame's first two bytes, low byte first: 0x8E 0x03 gives 142 + 3
        // * 256 = 910. A frame too short to hold one counts as 0 and so is not read as a reply.
        const int number = a.size() < 2 ? 0 : a[0] | (a[1] << 8);
        if (auto r = number == D::ChallengePlayerReply::Type ? TestSupport::Decode<D::ChallengePlayerReply>(a)
                                                             : nullptr) {
            out.push_back("910 " + std::to_string(r->PlayerId) + " vs " + std::to_string(r->OpponentId) +
                          (r->HasAccepted ? " accepted" : " declined"));
        } else if (auto s = TestSupport::Decode<D::StartBattleResponse>(a); s && s->Battle) {
            std::string line = "904 " + s->Battle->Id.value_or("?");
            for (std::int32_t id : s->Battle->FighterIds)
                line += " " + std::to_string(id);
            out.push_back(line);
        } else {
            out.push_back("?");
        }
    }
    return out;
}

TEST(BattlePeerTest, ChallengesAreRecordedAndAnAcceptedOneStartsAPlayerBattle) {
    GameServerPeer server;
    BattlePeer battle(server);
    using Lines = std::vector<std::string>;
    const auto challenge = [](std::int32_t me, std::int32_t other) {
        return TestSupport::Encode(*D::ChallengePlayer::Create(me, other));
    };
    // Builds the client's reply from the challenge it would have received. The ids trade places on
    // the way: the challenger goes in as OpponentId and is expected back as the reply's PlayerId,
    // 42 in the checks below.
    const auto reply = [](std::int32_t challenger, std::int32_t me, bool accepted) {
        D::ChallengePlayer incoming;
        incoming.PlayerId = me;
        incoming.OpponentId = challenger;
        return TestSupport::Encode(*D::ChallengePlayerReply::To(incoming, accepted));
    };
    EXPECT_EQ(Described(battle.Answer(challenge(1, 99))), Lines{});  // nobody answers yet

    // Player 99 accepts, 7 declines, 50 never answers; there is no battle against 13.
    battle.SetChallengeRule([](const D::ChallengePlayer& c) -> std::optional<bool> {
        // No value means no reply at all, which differs from false, a reply that declines.
        if (c.OpponentId == 50)
            return std::nullopt;
        // Player 13 is accepted here as well; only the battle rule below turns that pairing down,
        // which gives a reply without a battle.
        return c.OpponentId != 7;
    });
    battle.SetPlayerBattle([](std::int32_t me, std::int32_t other) -> R::StatePtr {
        if (other == 13)
            return nullptr;
        // Each side owns two slots and fills the first of them, so the monsters stand in slots 0
        // and 2.
        auto a = R::Monster("a", 1, 10, 10, 5, 5), b = R::Monster("b", 2, 10, 10, 5, 5);
        return R::State("duel-" + std::to_string(other), 0,
                        {R::Fighter(me, true, {0, 1}, {a}), R::Fighter(other, false, {2, 3}, {b})},
                        {a, nullptr, b, nullptr});
    });
    struct Step {
        const char* what;
        Bytes frame;
        Lines answered;
    };
    // When the client accepts, only the battle comes back, as the reply was its own. The battle
    // rule then gets the client as the first id and the challenger as the second, hence "1 42".
    const std::vector<Step> steps{
        {"accepted: the reply, then the battle",
         challenge(1, 99),
         {"910 1 vs 99 accepted", "904 duel-99 1 99"}},
        {"declined", challenge(1, 7), {"910 1 vs 7 declined"}},
        {"unanswered", challenge(1, 50), {}},
        {"accepted without a battle to start", challenge(1, 13), {"910 1 vs 13 accepted"}},
        {"the client declines", reply(42, 1, false), {}},
        {"the client accepts", reply(42, 1, true), {"904 duel-42 1 42"}},
        {"not decodable", RoomScript::Frame(D::ChallengePlayer::Type, {0xff, 0xff, 0xff}), {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(Described(battle.Answer(s.frame)), s.answered);
    }
    // One challenge from before the rule was set plus four from the table; the undecodable one is
    // left out.
    ASSERT_EQ(battle.Challenges().size(), 5u);
    EXPECT_EQ(battle.Challenges()[1].OpponentId, 99);
    ASSERT_EQ(battle.ChallengeReplies().size(), 2u);
    EXPECT_EQ(battle.ChallengeReplies()[1].PlayerId, 42);
    EXPECT_TRUE(battle.ChallengeReplies()[1].HasAccepted);
    // These are duel-99 and duel-42. The accepted challenge to 13 started nothing and does not
    // count.
    EXPECT_EQ(battle.PlayerBattles(), 2u);
    // The last battle's opening answers the client's join: two players, nobody of the wild side.
    const auto joined = battle.Answer(TestSupport::Encode(D::JoinBattleRequest{}));
    ASSERT_EQ(joined.size(), 1u);
    auto opening = TestSupport::Decode<D::BattleData>(joined[0]);
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->Id, "duel-42");
    EXPECT_EQ(BattleRecords::Info(*opening).FighterIds, (std::vector<std::int32_t>{1, 42}));
}

TEST(BattlePeerTest, TheBuildersFillWhatTheClientReads) {
    auto m = R::Monster("m1", 1, 30, 40, 5, 20, {"rest", "slash"}, 120);
    // Only the current value drops, to 10; the maximum stays at 40.
    auto weaker = R::WithStats(m, 10, 2);
    EXPECT_EQ(weaker->HP(), 10);
    EXPECT_EQ(weaker->GetMax(D::Stat::HP), 40);
    EXPECT_EQ(m->HP(), 30);  // the copy leaves the original alone
    ASSERT_EQ(weaker->Abilities.size(), 2u);
    // The abilities must be copies too, or a change to one monster's ability would show in the
    // other.
    EXPECT_NE(weaker->Abilities[0], m->Abilities[0]);
    auto f = R::Fighter(7, true, {0, 1}, {m, weaker}, "Wren");
    ASSERT_EQ(f->Monsters.size(), 2u);
    // Compares pointers: the fighter holds the very monster it was given, not a copy.
    EXPECT_EQ(f->Monsters[1]->Monster, weaker);
    auto state = R::State("b", 3, {f}, {m, nullptr}, {R::Hit(0, "slash", 2, 7, 2)}, 1);
    ASSERT_EQ(state->Slots.size(), 2u);
    // An empty place still gets a slot record, only without a monster, so slot numbers keep
    // matching list positions.
    EXPECT_EQ(state->Slots[1]->Monster, nullptr);
    ASSERT_EQ(state->Round->Results.size(), 1u);
    EXPECT_EQ(state->Round->Results[0]->Ability->Damages[0]->Dmg, 7);
    EXPECT_EQ(state->WinnerTeam, 1);
    // Every record survives the wire as the client reads it.
    auto back = TestSupport::Decode<D::BattleData>(TestSupport::Encode(*state));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Fighters[0]->Monsters[0]->Monster->CurrentStats[D::Stat::HP], 30);
}

}  // namespace
