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
};

class BattlePeer {
public:
    using Timeout = std::chrono::milliseconds;
    using Actions = std::vector<std::shared_ptr<Backend::Gloamkin::Data::BaseAction>>;
    using StatePtr = BattleRecords::StatePtr;
    // The next state for the actions of the round so far; null: wait for more.
    using RoundRule = std::function<StatePtr(const Actions& round)>;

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

    RoomScript room_;
    mutable std::mutex mutex_;
    StatePtr opening_;                                 // guarded by mutex_
    std::deque<Queued> queue_;                         // guarded by mutex_
    RoundRule rule_;                                   // guarded by mutex_
    Actions round_;                                    // actions since the last state; guarded by mutex_
    Actions actions_;                                  // guarded by mutex_
    std::size_t joins_ = 0, leaves_ = 0, pushed_ = 0;  // guarded by mutex_
};

}  // namespace TestPeers
