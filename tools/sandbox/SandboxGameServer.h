#pragma once
// The game server of the local sandbox, as far as the start-up flow needs one: it answers the client's
// latency probes and "/configs" (a small game configuration document) over plain HTTP, and on the socket
// it checks the AuthRequest's session ticket with the sandbox's account service, answers with AuthResult
// and a PlayerStateUpdate that put the player in the sandbox's room with the world's quests, and answers
// EnterRoomRequest.
// Served on a peer (ServeOn), entering a room goes through the room script: the answer, the player's
// spawn, the spawn of a second player who walks a loop (a position every 0.1 s) and the room's
// character placed where it stands; that second player takes up challenges (SandboxChallenge.h).
//
//   SandboxGameServer logic(accounts, {});
//   peer.SetOnConnectionFrame([&](std::size_t c, const TestPeers::Bytes& f) { return logic.Answer(c, f); });
//
// Each connection authenticates first: an EnterRoomRequest on a connection without a good AuthRequest
// before it is answered with a GameError (kAuthenticateFirst), and a failed AuthRequest takes back an
// earlier one. A ticket the account service never issued, a missing ticket, a room the sandbox does not
// have and a frame that does not decode are answered with a GameError saying so (never a crash, never
// the ticket itself in a log line); the collection's requests (SandboxCollection) go to the room script
// once the connection has authenticated; other records are ignored. Served on a peer, the peer's record of
// frames keeps AuthRequests without their ticket and code (Redacted). Answer runs on the peer's thread
// and is guarded, so it may be called from any thread.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "backend/common/Vec3.h"

#include "peers/AccountServicePeer.h"
#include "peers/GameServerPeer.h"
#include "peers/RoomScript.h"
#include "tools/sandbox/SandboxCollection.h"
#include "tools/sandbox/SandboxSeason.h"
#include "tools/sandbox/SandboxShop.h"

namespace Tools {

class SandboxBattle;
class SandboxChallenge;

// One quest of the player, as the HUD's tracker lists it: its story variables name its title and kind.
struct SandboxQuest {
    std::string Id;
    std::string StoryId;
    std::string Title;
    std::string Type = "Story";  // "Story", "Daily" or "Global"
    // Further story variables, as a JSON object's text.
    std::string Vars = "{}";
};

struct SandboxWorld {
    // The room the player starts in (also the name of its remote scene) and the other rooms it may
    // enter.
    std::string StartRoom = "sandbox_room";
    std::vector<std::string> Rooms = {"sandbox_room"};
    // What AuthResult and "/configs" name as the server's version; the client plays only when its major
    // number matches its own.
    std::string GameVersion = "1.0.0";
    std::int32_t Level = 1;
    std::int32_t Coins = 100;
    // Who else is in every room: a player walking a circle, and one character (by the room scenes' id).
    std::int32_t WandererId = 99;
    std::string WandererName = "Wanderer";
    Backend::Common::Data::Vec3 LoopCentre{3, 0, 3};
    float LoopRadius = 2;
    float LapSeconds = 8;
    // Off: the wanderer stands where its walk begins and sends no position, so that what the game server
    // sends follows only what the client does (a run whose frames can be counted).
    bool WandererWalks = true;
    std::string CharacterId = "keeper";
    Backend::Common::Data::Vec3 CharacterPos{-4, 0, 4};
    // This long after the player first entered a room, the character walks over to greet them and stands
    // at GreetPos, within talking reach of where the player was spawned (so a run that presses the
    // character's button without walking gets to talk); 0 keeps it where it stands.
    float GreetSeconds = 6;
    Backend::Common::Data::Vec3 GreetPos{-1, 0, 1};
    // One wild encounter, placed after the character, of the configuration's one species.
    std::vector<std::int32_t> EncounterMonsters = {1};
    Backend::Common::Data::Vec3 EncounterPos{2, 0, 8};
    // A battle against the encounter also starts 2 s after the first room was entered (SandboxBattle.h).
    bool BattleOnEnter = false;
    // The wanderer challenges the player once, ChallengeDelay after the first room was entered
    // (SandboxChallenge.h).
    bool ChallengeOnEnter = false;
    std::chrono::milliseconds ChallengeDelay{2000};
    // The player's quests, sent with the player's state: a story quest and the treasure hunt, whose
    // second digging spot is already dug; a daily quest completed and waiting to be claimed (experience,
    // coins and an item), and one under way.
    std::vector<SandboxQuest> Quests = {
        {"sandbox-quest-1", "quest_meet_keeper", "Talk to the keeper", "Story",
         R"({"description":"^The keeper knows the way.","objVisitId":"^keeper","rewardCoins":1})"},
        {"sandbox-quest-2", "quest_treasure_hunt", "Find the buried chest", "Story",
         R"({"dig_loc_1":false})"},
        {"sandbox-daily-1", "daily_nets", "Gather nets", "Daily",
         R"({"description":"^Nets for the harbour.","isCompleted":true,"objCollectId":402,"objAmountNeed":2,)"
         R"("objAmountDone":2,"rewardXp":120,"rewardCoins":250,"rewardItem1":402})"},
        {"sandbox-daily-2", "daily_hunt", "Thin the foxes", "Daily",
         R"({"description":"^Too many foxes.","objHuntId":1,"objAmountNeed":3,"objAmountDone":1,"rewardCoins":40})"}};
};

class SandboxGameServer {
public:
    // The texts of the GameErrors it sends.
    static constexpr const char* kNotAuthenticated = "Authentication failed";
    static constexpr const char* kAuthenticateFirst = "Not authenticated";
    static constexpr const char* kUnknownRoom = "Unknown room";
    static constexpr const char* kUnreadable = "Unreadable message";

    SandboxGameServer(const TestPeers::AccountServicePeer& accounts, SandboxWorld world);
    ~SandboxGameServer();
    SandboxGameServer(const SandboxGameServer&) = delete;
    SandboxGameServer& operator=(const SandboxGameServer&) = delete;

    // Where the wanderer stands at a time (seconds) into its walk, and its heading in degrees.
    Backend::Common::Data::Vec3 WandererAt(double seconds) const;
    float WandererHeading(double seconds) const;

    // The frames that answer one binary frame a client sent on a connection (the peer's index for it),
    // in order.
    std::vector<TestPeers::Bytes> Answer(std::size_t connection, const TestPeers::Bytes& frame);
    // The account a connection authenticated as; none before a good AuthRequest on it.
    std::optional<std::string> PlayerOn(std::size_t connection) const;

    // What a record of frames keeps of one: an AuthRequest with its ticket and code redacted (one that
    // does not decode, only its message number); any other frame as it came.
    static TestPeers::Bytes Redacted(const TestPeers::Bytes& frame);

    // The body of "/configs": the configuration document's JSON text, itself a JSON text value.
    std::string ConfigsBody() const;

    // The room the player is in: the start room until an EnterRoomRequest moves them.
    std::string CurrentRoom() const;

    // Serves it on a game-server peer: probes ("/"), "/configs" and the socket's frames; the wanderer
    // walks from then until Stop.
    void ServeOn(TestPeers::GameServerPeer& peer);
    // The wanderer stops (before the peer goes away). Also on destruction.
    void Stop();
    // The battles against the encounter (after ServeOn).
    SandboxBattle* Battle() { return battle_.get(); }
    // The wanderer's challenges (after ServeOn).
    SandboxChallenge* Challenge() { return challenge_.get(); }
    // The room script's records (after ServeOn).
    void SetJournalLimits(TestPeers::JournalLimits limits);

private:
    std::vector<TestPeers::Bytes> OnAuth(std::size_t connection, const std::optional<std::string>& token);
    std::vector<TestPeers::Bytes> OnEnterRoom(const std::optional<std::string>& roomId,
                                              const TestPeers::Bytes& frame);
    void Walk(std::stop_token stop);
    // The rules of the settings screen's requests (SandboxSettings.cpp).
    void SetSettingsRules(TestPeers::RoomScript& script);

    const TestPeers::AccountServicePeer& accounts_;
    const SandboxWorld world_;
    mutable std::mutex mutex_;
    std::string room_;                             // guarded by mutex_
    std::map<std::string, std::int32_t> numbers_;  // account id -> player number; guarded by mutex_
    std::map<std::size_t, std::string> players_;   // connection -> account id; guarded by mutex_
    bool entered_ = false;                         // a room was entered; guarded by mutex_
    std::optional<std::chrono::steady_clock::time_point> firstEntered_;  // guarded by mutex_
    TestPeers::RoomScript::Player local_;          // the player last authenticated; guarded by mutex_
    std::unique_ptr<SandboxBattle> battle_;        // set by ServeOn, before the walk starts
    std::unique_ptr<SandboxChallenge> challenge_;  // the wanderer's challenges; uses battle_, goes first
    TestPeers::RoomScript* script_ = nullptr;      // the battle's room script
    SandboxShop shop_;
    std::unique_ptr<SandboxSeason> season_;  // the pass and the claims
    SandboxCollection collection_;
    std::jthread walk_;
};

}  // namespace Tools
