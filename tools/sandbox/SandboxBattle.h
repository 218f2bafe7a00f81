#pragma once
// The sandbox's battles: the wild encounter of its room fights back. A BattlePeer (over the room script
// the game server enters rooms with) answers the battle's records, and fixed rules make each round:
//
//   - an ability hits each target it names for its kind's damage (SandboxBattleRules::DamageOf) and
//     costs its stamina;
//   - a rest (the skip) restores kRestHp and kRestSp, up to the maxima;
//   - a swap brings the named reserve monster into the slot;
//   - each standing monster of the other side then strikes the player's first standing monster for
//     kWildDmg; the first strike of the battle (in round 1) carries the reaction "Burning", which sets the
//     striker burning;
//   - a monster set burning takes kBurnDmg at the start of the next round (a buff damage that ends the
//     burn);
//   - a side with no monster left standing loses: WinnerTeam 1 when the other side's are down, 2 when the
//     player's are.
//
// The player (team A, slots 0 and 1, one monster in reserve) meets the encounter's first species at
// slot 2, slot 3 being nobody's; or, in a player battle, the other player's two monsters at slots 2 and 3.
// A round ends once every standing monster of the player has acted.
//
// A battle starts (StartBattleResponse) when a position the client reports comes within kReach of the
// encounter, once until the player has left that reach again; with BattleOnEnter also once, 2 s after the
// first room was entered; a player battle when a challenge between the player and another is accepted
// (SandboxChallenge.h, through OpenPlayerBattle). A battle ends when the client leaves it
// (LeaveBattleRequest).
//
// Content: the remote scene "Battle_v2", a model template per species and an effect template per
// battle effect ("swapout", "swapin", "resting", "catch", "Burning") and per ability (all built by the
// client: listed with no file), pictures drawn here at start, one per species, element and ability, and
// a buff sheet per reaction (a grid of cells the slot loops through), at the addresses the client loads
// them from. The configuration's species get their elements and abilities, and the
// abilities their definitions (AddConfigs).
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/common/Vec3.h"
#include "peers/BattlePeer.h"
#include "peers/ContentPeer.h"
#include "peers/GameServerPeer.h"

namespace Tools {

struct SandboxWorld;

struct SandboxBattleRules {
    using StatePtr = TestPeers::BattleRecords::StatePtr;
    using Actions = TestPeers::BattlePeer::Actions;

    static constexpr std::int32_t kNormalDmg = 8;
    static constexpr std::int32_t kElementalDmg = 12;
    static constexpr std::int32_t kUltimateDmg = 20;
    static constexpr std::int32_t kRestHp = 10;
    static constexpr std::int32_t kRestSp = 10;
    static constexpr std::int32_t kWildDmg = 6;
    static constexpr std::int32_t kBurnDmg = 4;
    static constexpr const char* kBurning = "Burning";
    static constexpr std::int32_t kWildHp = 40;
    static constexpr std::int32_t kWildSlot = 2;
    static constexpr std::int32_t kTeamA = 1;
    static constexpr std::int32_t kTeamB = 2;

    // The opening state (round 0) of a battle of the player against a wild monster of a species.
    static StatePtr Opening(std::string battleId, std::int32_t playerId, std::int32_t wildType);
    // The opening of a player battle against another player's two monsters.
    static StatePtr PlayerOpening(std::string battleId, std::int32_t playerId, std::int32_t opponentId,
                                  std::string opponentName);
    // The state after the actions of a round so far; null while a standing monster of the player has not
    // acted yet (or the battle is already won).
    // An item the player holds, found by its stack id: its definition number and what it does in battle.
    struct Item {
        std::int32_t Id = 0;
        bool Heals = false;
        bool Catches = false;
    };
    using ItemLookup = std::function<std::optional<Item>(const std::string& stackId)>;
    // A heal restores kItemHeal HP to its (standing) target; a catch thrown at a wild monster catches it,
    // which ends the battle as its fainting does. Without a lookup, or for an item it does not find, an item
    // does nothing (a warning).
    static constexpr std::int32_t kItemHeal = 15;
    static StatePtr Next(const Backend::Gloamkin::Data::BattleData& last, const Actions& round,
                         std::int32_t playerId, const ItemLookup& items = {});
    // The damage an ability of the sandbox's configuration does (0: a rest or an unknown id).
    static std::int32_t DamageOf(const std::string& abilityId);
};

class SandboxBattle {
public:
    // How near (metres, on the ground) a reported position must come to the encounter to start a battle.
    static constexpr float kReach = 2.0f;
    static constexpr std::chrono::milliseconds kOnEnterDelay{2000};

    SandboxBattle(TestPeers::GameServerPeer& peer, const SandboxWorld& world);
    ~SandboxBattle();
    SandboxBattle(const SandboxBattle&) = delete;
    SandboxBattle& operator=(const SandboxBattle&) = delete;

    // The room script the game server enters rooms with.
    TestPeers::RoomScript& Room() { return battle_.Room(); }
    TestPeers::BattlePeer& Peer() { return battle_; }
    void SetPlayer(std::int32_t playerId);
    // Where the rounds find the player's items (the sandbox's stacks).
    void SetItems(SandboxBattleRules::ItemLookup items);
    // A room was entered (its answers sent).
    void Entered();
    // The answers to a battle or challenge frame or a reported position; none for any other frame.
    std::optional<std::vector<TestPeers::Bytes>> Answer(const TestPeers::Bytes& frame);
    // Starts a battle now (none while one runs).
    void Start();
    // A player battle of the player against another player begins: its opening, for the peer to send
    // (none while a battle runs).
    TestPeers::BattleRecords::StatePtr OpenPlayerBattle(std::int32_t playerId, std::int32_t opponentId,
                                                        std::string opponentName);
    std::int32_t Player() const;
    bool InBattle() const;
    // The on-enter timer stops (before the peer goes away). Also on destruction.
    void Stop();

    // The configuration document's species get elements and abilities; the abilities are added.
    static void AddConfigs(nlohmann::json& document);
    // Publishes the battle's content on the content peer: the entries go to the catalog's list, the
    // files to `files`. Labels: the scene under `sceneLabel`, the pictures and buff sheets under
    // `pictureLabel`.
    static void AddContent(TestPeers::ContentPeer& content, const std::string& bucket,
                           const std::string& badge, const std::string& sceneLabel,
                           const std::string& pictureLabel, nlohmann::json& entries,
                           std::vector<std::string>& files);
    // The addresses the client loads: a species' model template and picture, an element's and an
    // ability effect's picture.
    static std::string ModelAddress(std::int32_t type);
    static std::string SpeciesPictureAddress(std::int32_t type);
    static std::string ElementPictureAddress(const std::string& element);
    static std::string AbilityPictureAddress(const std::string& effectId);
    // The effect templates the catalog lists, and the buff sheets' names and addresses.
    static std::vector<std::string> EffectAddresses();
    static std::vector<std::string> BuffNames();
    static std::string BuffSheetAddress(const std::string& name);

private:
    void WaitToStart(std::stop_token stop);

    TestPeers::BattlePeer battle_;
    const Backend::Common::Data::Vec3 encounter_;
    const std::int32_t wildType_;
    const bool onEnter_;
    mutable std::mutex mutex_;
    std::int32_t player_ = 1;                                       // guarded by mutex_
    SandboxBattleRules::ItemLookup items_;                          // guarded by mutex_
    bool armed_ = true;                                             // guarded by mutex_
    bool inBattle_ = false;                                         // guarded by mutex_
    int battles_ = 0;                                               // guarded by mutex_
    TestPeers::BattleRecords::StatePtr last_;                       // guarded by mutex_
    std::optional<std::chrono::steady_clock::time_point> startAt_;  // guarded by mutex_
    bool enteredOnce_ = false;                                      // guarded by mutex_
    std::jthread timer_;
};

}  // namespace Tools
