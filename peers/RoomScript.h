#pragma once
// The game server's side of a room, typed, over a GameServerPeer: it answers each EnterRoomRequest with
// EnterRoomResponse, the spawns of the local player and of every player present and the characters it
// places, in that order, and lets a test push what a room's server pushes (players joining, moving,
// changing status and leaving, a forced position, characters, encounters, a room change, battles and
// challenges, errors and notes, raw frames), hold its pushes until released, and drop the connection. It
// records, in arrival order, the rooms the client asked to enter and the client's own PlayerPos records.
//
//   TestPeers::GameServerPeer peer;
//   TestPeers::RoomScript room(peer);
//   room.SetLocalPlayer(1, "Wren", {0, 0, 0});
//   room.AddPresent(7, "Player_7", {3, 0, 3});
//   ... the client enters ...
//   room.Move(7, {3.5f, 0, 3}, 90);
//   ASSERT_TRUE(room.WaitForPositions(2));
//
// Other requests are answered by rules, one per record kind, which a test or the sandbox sets; each
// request a rule is set for is kept, decoded, in a journal of requests, and its answers can be held until
// the test releases them (a pending reply):
//
//   room.SetRule<D::GetNpcDialog>([](const D::GetNpcDialog& r) {
//       return TestPeers::RoomScript::Answers(Page(r.NpcId));
//   });
//   room.HoldAnswers();
//   ... the client asks ...
//   ASSERT_TRUE(room.WaitForRequests(1));
//   EXPECT_EQ(room.RequestsOf<D::GetNpcDialog>().size(), 1u);
//   room.ReleaseAnswers();
//
// Commands go to the most recent connection and return at once; the answers to an EnterRoomRequest are
// sent on the peer's thread, also while pushes are held. Thread-safe; a rule runs on the peer's thread,
// outside the script's lock, so it may call the script.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "backend/common/Vec3.h"
#include "backend/data/BattleInfo.h"
#include "backend/data/PlayerPos.h"
#include "backend/data/UpdateNpc.h"
#include "backend/data/config/Enums.h"
#include "backend/net/MessageHandler.h"
#include "peers/GameServerPeer.h"
#include "peers/Journal.h"

namespace TestPeers {

class RoomScript {
public:
    using Vec3 = Backend::Common::Data::Vec3;
    using Timeout = std::chrono::milliseconds;

    struct Player {
        std::int32_t Id = 0;
        std::string Name;
        Vec3 Pos;
        float Rot = 0;
    };

    // Installs itself as the peer's frame handler, unless a server that answers other records too
    // hands the frames on through Answer itself.
    explicit RoomScript(GameServerPeer& peer, bool installHandler = true);
    ~RoomScript();
    RoomScript(const RoomScript&) = delete;
    RoomScript& operator=(const RoomScript&) = delete;

    // Who is spawned on entering: the local player first, then those present in the order added.
    void SetLocalPlayer(std::int32_t id, std::string name, Vec3 pos);
    void AddPresent(std::int32_t id, std::string name, Vec3 pos);
    void ClearPresent();
    // Characters placed on entering, after the spawns, in the order added.
    void AddCharacter(std::string id, bool active, std::optional<Vec3> pos);
    // Answer EnterRoomRequest with a GameError of this text instead (none: answer normally).
    void RefuseEntering(std::optional<std::string> errorText);

    // Pushes.
    void Join(std::int32_t id, std::string name, Vec3 pos);
    void Move(std::int32_t id, Vec3 pos, float rot = 0);
    void SetStatus(std::int32_t id, Backend::Common::Data::PlayerStatus status);
    void Leave(std::int32_t id);
    void ForcePosition(Vec3 pos, float rot = 0);
    void PlaceCharacter(std::string id, bool active, std::optional<Vec3> pos = std::nullopt);
    void PlaceEncounter(std::vector<std::int32_t> monsterIds, Vec3 pos);
    void ChangeRoom(std::string roomId, Vec3 pos);
    void StartBattle(Backend::Gloamkin::Data::BattleInfo battle);
    void Challenge(std::int32_t playerId, std::int32_t opponentId);
    void ChallengeReply(std::int32_t playerId, std::int32_t opponentId, bool accepted);
    void Error(std::string text);
    void Note(std::string text);
    // Any record the client knows, encoded as the client encodes it.
    template <Backend::Net::DispatchableRecord T>
    void Push(const T& record) {
        Backend::Net::MessageHandler codec;
        if (auto frame = codec.Serialize(record))
            PushFrame(std::move(*frame));
    }
    // A frame as given: a message number the client does not know, a body that does not decode.
    void PushFrame(Bytes frame);
    static Bytes Frame(std::uint16_t messageType, const Bytes& body);

    // Pushes wait from Hold until Release, then go in the order they were made.
    void Hold();
    void Release();
    // The connection ends without a close frame.
    void Drop();

    // What the client sent, in arrival order: the newest within the journal's limits (Journal.h); the
    // waits count every one.
    void SetJournalLimits(JournalLimits limits);
    std::vector<std::string> EnteredRooms() const;
    std::vector<Backend::Gloamkin::Data::PlayerPos> Positions() const;
    bool WaitForEntered(std::size_t count, Timeout timeout = Timeout(5000)) const;
    bool WaitForPositions(std::size_t count, Timeout timeout = Timeout(5000)) const;

    // Requests answered by rule. The rule returns the frames to answer with, in order (none: no answer);
    // setting a rule for a kind replaces the earlier one. EnterRoomRequest and PlayerPos are the room's
    // own and take no rule.
    template <Backend::Net::DispatchableRecord T>
    void SetRule(std::function<std::vector<Bytes>(const T&)> rule) {
        SetRuleFor(T::Type, std::string(T::FullName),
                   [rule = std::move(rule)](const Bytes& frame, RequestRecord& decoded) {
                       Backend::Net::MessageHandler codec;
                       std::shared_ptr<T> request;
                       codec.On<T>([&](const std::shared_ptr<T>& r) { request = r; });
                       codec.Handle(frame);
                       if (!request)
                           return std::vector<Bytes>{};
                       decoded = request;
                       return rule(*request);
                   });
    }
    // The frames of these records, encoded as the client decodes them, for a rule's answer.
    template <Backend::Net::DispatchableRecord... R>
    static std::vector<Bytes> Answers(const R&... records) {
        std::vector<Bytes> out;
        Backend::Net::MessageHandler codec;
        (
            [&] {
                if (auto frame = codec.Serialize(records))
                    out.push_back(std::move(*frame));
            }(),
            ...);
        return out;
    }
    // Answers by rule wait from HoldAnswers until ReleaseAnswers, then go in the order they were made.
    void HoldAnswers();
    void ReleaseAnswers();
    // The requests answered by rule, in arrival order: their record names, and the decoded records of one
    // kind (the newest within the journal's limits; the wait counts every one).
    std::vector<std::string> Requests() const;
    template <Backend::Net::DispatchableRecord T>
    std::vector<T> RequestsOf() const {
        std::vector<T> out;
        for (const RequestRecord& r : RequestRecords())
            if (auto typed = std::dynamic_pointer_cast<const T>(r))
                out.push_back(*typed);
        return out;
    }
    bool WaitForRequests(std::size_t count, Timeout timeout = Timeout(5000)) const;

    // The frames that answer one frame a client sent (none for what is not the room's), recording what
    // the room records. Called on the peer's thread.
    std::vector<Bytes> Answer(const Bytes& frame);

private:
    using RequestRecord = std::shared_ptr<const Backend::Common::Data::IMessage>;
    using RuleFn = std::function<std::vector<Bytes>(const Bytes& frame, RequestRecord& decoded)>;
    struct NamedRule {
        std::string Name;
        RuleFn Answer;
    };
    struct Request {
        std::string Name;
        RequestRecord Record;
    };
    void SetRuleFor(std::uint16_t messageType, std::string name, RuleFn rule);
    std::vector<RequestRecord> RequestRecords() const;
    std::optional<std::vector<Bytes>> AnswerByRule(std::uint16_t messageType, const Bytes& frame);

    GameServerPeer& peer_;
    bool installed_ = false;
    mutable std::mutex mutex_;
    Player local_;                                                // guarded by mutex_
    std::vector<Player> present_;                                 // guarded by mutex_
    std::vector<Backend::Gloamkin::Data::UpdateNpc> characters_;  // guarded by mutex_
    std::optional<std::string> refusal_;                          // guarded by mutex_
    bool held_ = false;                                           // guarded by mutex_
    std::vector<Bytes> heldFrames_;                               // guarded by mutex_
    Journal<std::string> entered_;                                // guarded by mutex_
    Journal<Backend::Gloamkin::Data::PlayerPos> positions_;       // guarded by mutex_
    std::map<std::uint16_t, NamedRule> rules_;                    // guarded by mutex_
    Journal<Request> requests_;                                   // guarded by mutex_
    bool answersHeld_ = false;                                    // guarded by mutex_
    std::vector<Bytes> heldAnswers_;                              // guarded by mutex_
};

}  // namespace TestPeers
