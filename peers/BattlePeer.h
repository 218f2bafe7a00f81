#pragma once
// The game server's side of a battle, typed, over a GameServerPeer, with the room around it: a RoomScript
// (made without its own handler) answers the room's records, and this script answers the battle's.
//
//   TestPeers::GameServerPeer peer;
//   TestPeers::BattlePeer battle(peer);
//   battle.Room().SetLocalPlayer(1, "Wren", {0, 0, 0});
//   battle.SetOpening(opening);                  // the answer to JoinBattleRequest
//   battle.QueueRound(round1, 2);                // pushed once two actions arrived after the opening
//   battle.Room().StartBattle(info);             // the 904 that sends the client into the battle
//   ASSERT_TRUE(battle.WaitForActions(2));
//
// What it does with the client's frames: JoinBattleRequest (905) is recorded and answered with the
// opening state (none set: nothing); each BaseAction (940) is recorded, and once a round has as many
// actions as it waits for, its state is pushed, once; LeaveBattleRequest (906) is recorded. A rule
// (SetRule) may make the states instead of the queue: it gets the actions of the round so far and gives
// the next state, or none to wait for more. Every other frame goes to RoomScript::Answer. A body that
// does not decode is recorded nowhere and answered with nothing.
//
// Challenges: each ChallengePlayer (909) and ChallengePlayerReply (910) the client sends is recorded,
// decoded. A challenge rule (SetChallengeRule) answers a 909 in the challenged player's name: accepted or
// declined, a 910 goes back to the client {PlayerId = the client, OpponentId = the challenged,
// HasAccepted}; no rule, or a rule giving none: no answer. An accepted challenge (the client's 910 that
// accepts, or the rule accepting the client's 909) is then answered with a player battle when one is set
// (SetPlayerBattle): the state it makes for the two players (the client first) becomes the opening, and
// a 904 names the state's id and its fighters' ids; a maker that gives none starts nothing. The challenge
// rule and the maker run on the peer's thread, outside the script's lock, so they may call the script.
//
//   battle.SetChallengeRule([](const D::ChallengePlayer&) { return std::optional<bool>(true); });
//   battle.SetPlayerBattle([](std::int32_t me, std::int32_t other) { return Duel(me, other); });
//
// Pushes from a test: a player leaving the battle, any state as given (out of order, of another battle),
// and the drop of the connection (Room().Drop()). Commands return at once; frames go to the most recent
// connection. Thread-safe; Answer runs on the peer's thread.
//
// The record builders below make the states of unit tests and of the sandbox alike.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/data/BaseAction.h"
#include "backend/data/BaseResult.h"
#include "backend/data/BattleData.h"
#include "backend/data/BattleInfo.h"
#include "backend/data/ChallengePlayer.h"
#include "backend/data/ChallengePlayerReply.h"
#include "backend/data/FighterData.h"
#include "backend/data/MonsterData.h"
#include "peers/GameServerPeer.h"
#include "peers/RoomScript.h"

namespace TestPeers {

// Builders of battle records, as a game server fills them.
struct BattleRecords {
    using MonsterPtr = std::shared_ptr<Backend::Gloamkin::Data::MonsterData>;
    using FighterPtr = std::shared_ptr<Backend::Gloamkin::Data::FighterData>;
    using StatePtr = std::shared_ptr<Backend::Gloamkin::Data::BattleData>;
    using ResultPtr = std::shared_ptr<Backend::Gloamkin::Data::BaseResult>;

    // A monster of a species with its current and maximum hit points and stamina, its abilities by
    // definition id (level 1, no load) and its experience.
    static MonsterPtr Monster(std::string id, std::int32_t type, std::int32_t hp, std::int32_t maxHp,
                              std::int32_t sta, std::int32_t maxSta, std::vector<std::string> abilityIds = {},
                              std::int32_t xp = 0);
    // A copy with other current hit points and stamina (the abilities are copied too).
    static MonsterPtr WithStats(const MonsterPtr& monster, std::int32_t hp, std::int32_t sta);
    static FighterPtr Fighter(std::int32_t id, bool teamA, std::vector<std::int32_t> controlSlots,
                              std::vector<MonsterPtr> monsters, std::string name = {});
    // A state: the fighters, the monster of every slot number (null: a SlotData without a monster), the
    // round's number and results, and the winner (0: none yet).
    static StatePtr State(std::string battleId, std::int32_t round, std::vector<FighterPtr> fighters,
                          std::vector<MonsterPtr> slots, std::vector<ResultPtr> results = {},
                          std::int32_t winner = 0);
    // One ability hitting one target.
    static ResultPtr Hit(std::int32_t slot, std::string abilityId, std::int32_t target, std::int32_t dmg,
                         std::int32_t spUsed = 0);
    // The battle a 904 names for a state: its id and its fighters' player ids, in order.
    static Backend::Gloamkin::Data::BattleInfo Info(const Backend::Gloamkin::Data::BattleData& state);
};

class BattlePeer {
public:
    using Timeout = std::chrono::milliseconds;
    using Actions = std::vector<std::shared_ptr<Backend::Gloamkin::Data::BaseAction>>;
    using StatePtr = BattleRecords::StatePtr;
    // The next state for the actions of the round so far; null: wait for more.
    using RoundRule = std::function<StatePtr(const Actions& round)>;
    // Whether the challenged player accepts a challenge the client sent; none: no answer.
    using ChallengeRule = std::function<std::optional<bool>(const Backend::Gloamkin::Data::ChallengePlayer&)>;
    // The opening of a player battle between the client and another player; null: no battle.
    using PlayerBattle = std::function<StatePtr(std::int32_t clientId, std::int32_t opponentId)>;

    // Installs itself as the peer's frame handler, unless a server that answers other records too hands
    // the frames on through Answer itself.
    explicit BattlePeer(GameServerPeer& peer, bool installHandler = true);
    ~BattlePeer();
    BattlePeer(const BattlePeer&) = delete;
    BattlePeer& operator=(const BattlePeer&) = delete;

    RoomScript& Room() { return room_; }

    void SetOpening(StatePtr opening);
    void QueueRound(StatePtr state, std::size_t actions);
    void SetRule(RoundRule rule);
    void SetChallengeRule(ChallengeRule rule);
    void SetPlayerBattle(PlayerBattle battle);

    // Pushes.
    void PlayerLeft(std::int32_t playerId, bool canceled);
    void PushState(const Backend::Gloamkin::Data::BattleData& state);

    // What the client sent, in arrival order.
    std::size_t Joins() const;
    Actions ReceivedActions() const;
    std::size_t Leaves() const;
    bool WaitForJoins(std::size_t count, Timeout timeout = Timeout(5000)) const;
    bool WaitForActions(std::size_t count, Timeout timeout = Timeout(5000)) const;
    bool WaitForLeaves(std::size_t count, Timeout timeout = Timeout(5000)) const;
    // States pushed after rounds so far.
    std::size_t RoundsPushed() const;
    std::vector<Backend::Gloamkin::Data::ChallengePlayer> Challenges() const;
    std::vector<Backend::Gloamkin::Data::ChallengePlayerReply> ChallengeReplies() const;
    bool WaitForChallenges(std::size_t count, Timeout timeout = Timeout(5000)) const;
    bool WaitForChallengeReplies(std::size_t count, Timeout timeout = Timeout(5000)) const;
    // Player battles started after accepted challenges so far.
    std::size_t PlayerBattles() const;

    // The frames that answer one frame a client sent. Called on the peer's thread.
    std::vector<Bytes> Answer(const Bytes& frame);

private:
    GameServerPeer& peer_;
    bool installed_ = false;
    struct Queued {
        StatePtr State;
        std::size_t Actions = 0;
    };
    template <class F>
    bool Poll(F done, Timeout timeout) const;
    StatePtr NextState();  // under mutex_
    std::vector<Bytes> AnswerChallenge(const Bytes& frame);
    // The 904 of a player battle between the two, its opening set; none without a battle.
    std::vector<Bytes> StartPlayerBattle(std::int32_t clientId, std::int32_t opponentId);

    RoomScript room_;
    mutable std::mutex mutex_;
    StatePtr opening_;                                                    // guarded by mutex_
    std::deque<Queued> queue_;                                            // guarded by mutex_
    RoundRule rule_;                                                      // guarded by mutex_
    ChallengeRule challengeRule_;                                         // guarded by mutex_
    PlayerBattle playerBattle_;                                           // guarded by mutex_
    std::vector<Backend::Gloamkin::Data::ChallengePlayer> challenges_;    // guarded by mutex_
    std::vector<Backend::Gloamkin::Data::ChallengePlayerReply> replies_;  // guarded by mutex_
    std::size_t playerBattles_ = 0;                                       // guarded by mutex_
    Actions round_;                                    // actions since the last state; guarded by mutex_
    Actions actions_;                                  // guarded by mutex_
    std::size_t joins_ = 0, leaves_ = 0, pushed_ = 0;  // guarded by mutex_
};

}  // namespace TestPeers
