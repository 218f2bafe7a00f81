/*
 * Plays the server's half of a room, turning the client's frames into answers and journal entries,
 * and method calls into pushed frames. Incoming frames reach Answer, which handles entering and
 * positions itself and passes other message numbers to AnswerByRule. Commands build a record and
 * go through Push to PushFrame, which sends the frame or queues it while held. mutex_ guards the
 * setup, the queues and the journals, and is released before a rule runs or the peer sends. Setup
 * has to precede the EnterRoomRequest it should affect.
 */
#include "peers/RoomScript.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>

#include "backend/common/GameError.h"
#include "backend/common/GameNote.h"
#include "backend/data/ChallengePlayer.h"
#include "backend/data/ChallengePlayerReply.h"
#include "backend/data/ChangeRoom.h"
#include "backend/data/EncounterData.h"
#include "backend/data/EnterRoomRequest.h"
#include "backend/data/EnterRoomResponse.h"
#include "backend/data/ForcePlayerPos.h"
#include "backend/data/NpcData.h"
#include "backend/data/PlayerInfo.h"
#include "backend/data/RemovePlayer.h"
#include "backend/data/SpawnPlayer.h"
#include "backend/data/StartBattleResponse.h"
#include "backend/data/UpdateNpc.h"
#include "backend/data/UpdatePlayerStatus.h"

namespace TestPeers {

namespace D = Backend::Gloamkin::Data;

namespace {

template <class T>
void Append(std::vector<Bytes>& out, const T& record) {
    Backend::Net::MessageHandler codec;
    if (auto frame = codec.Serialize(record))
        out.push_back(std::move(*frame));
}

D::SpawnPlayer Spawn(const RoomScript::Player& p) {
    D::SpawnPlayer spawn;
    spawn.Player = std::make_shared<D::PlayerInfo>();
    spawn.Player->Id = p.Id;
    spawn.Player->Name = p.Name;
    spawn.Pos = std::make_shared<D::PlayerPos>();
    spawn.Pos->PlayerId = p.Id;
    spawn.Pos->Pos = p.Pos;
    spawn.Pos->Rot = p.Rot;
    return spawn;
}

// Polls with a deadline: the records are few and tests wait for a handful.
template <class F>
bool Poll(F done, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition is tested before the clock, so a timeout of 0 still checks once. The
    // predicates take the script's lock only while they run, which leaves the peer's thread free
    // to record during the sleep.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

// With installHandler false nothing is installed or removed here: whoever calls Answer must stop
// before this object is destroyed.
RoomScript::RoomScript(GameServerPeer& peer, bool installHandler) : peer_(peer), installed_(installHandler) {
    if (installHandler)
        peer_.SetOnFrame([this](const Bytes& frame) { return Answer(frame); });
}

RoomScript::~RoomScript() {
    // The peer's thread may be answering a frame right now: it must be done before this goes.
    if (installed_)
        peer_.SetOnFrame(nullptr);
}

void RoomScript::SetLocalPlayer(std::int32_t id, std::string name, Vec3 pos) {
    std::lock_guard lock(mutex_);
    local_ = {id, std::move(name), pos, 0};
}

// Nothing looks for duplicates: an id added twice is spawned twice on entering.
void RoomScript::AddPresent(std::int32_t id, std::string name, Vec3 pos) {
    std::lock_guard lock(mutex_);
    present_.push_back({id, std::move(name), pos, 0});
}

void RoomScript::ClearPresent() {
    std::lock_guard lock(mutex_);
    present_.clear();
}

void RoomScript::AddCharacter(std::string id, bool active, std::optional<Vec3> pos) {
    auto npc = std::make_shared<D::NpcData>();
    npc->Id = std::move(id);
    npc->IsActive = active;
    npc->Pos = pos;
    std::lock_guard lock(mutex_);
    characters_.emplace_back(std::move(npc));
}

// An empty text still refuses; only nullopt restores the normal answer.
void RoomScript::RefuseEntering(std::optional<std::string> errorText) {
    std::lock_guard lock(mutex_);
    refusal_ = std::move(errorText);
}

void RoomScript::SetRuleFor(std::uint16_t messageType, std::string name, RuleFn rule) {
    std::lock_guard lock(mutex_);
    rules_[messageType] = NamedRule{std::move(name), std::move(rule)};
}

// Returns nullopt when no rule is set for the number, and an empty list when a rule exists but
// there is nothing to send now.
std::optional<std::vector<Bytes>> RoomScript::AnswerByRule(std::uint16_t messageType, const Bytes& frame) {
    NamedRule rule;
    {
        std::lock_guard lock(mutex_);
        auto it = rules_.find(messageType);
        if (it == rules_.end())
            return std::nullopt;
        // Copied so that the rule can run unlocked: it may call the script, or even replace
        // itself, without a deadlock and without destroying the function being run.
        rule = it->second;
    }
    RequestRecord decoded;
    std::vector<Bytes> answers;
    // An exception thrown by the rule itself is caught here as well, and the request is then not
    // recorded.
    try {
        answers = rule.Answer(frame, decoded);
    } catch (const std::exception&) {
        return std::vector<Bytes>{};  // a body that does not decode asks nothing
    }
    if (!decoded)
        return std::vector<Bytes>{};
    // Recording and queuing share one lock: once WaitForRequests sees a request, its held answers
    // are already in the queue for ReleaseAnswers.
    std::lock_guard lock(mutex_);
    requests_.Add(Request{rule.Name, std::move(decoded)});
    if (answersHeld_) {
        for (Bytes& answer : answers)
            heldAnswers_.push_back(std::move(answer));
        return std::vector<Bytes>{};
    }
    return answers;
}

void RoomScript::HoldAnswers() {
    std::lock_guard lock(mutex_);
    answersHeld_ = true;
}

void RoomScript::ReleaseAnswers() {
    std::vector<Bytes> frames;
    {
        std::lock_guard lock(mutex_);
        answersHeld_ = false;
        // The exchange empties the queue, so a second release does not send the same answers
        // again.
        frames = std::exchange(heldAnswers_, {});
    }
    for (auto& frame : frames)
        peer_.SendBinary(std::move(frame));
}

std::vector<std::string> RoomScript::Requests() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const Request& r : requests_.Copy())
        names.push_back(r.Name);
    return names;
}

// Shares the decoded records instead of copying them; they are const, so RequestsOf can read them
// after the lock is gone.
std::vector<RoomScript::RequestRecord> RoomScript::RequestRecords() const {
    std::lock_guard lock(mutex_);
    std::vector<RequestRecord> records;
    for (const Request& r : requests_.Copy())
        records.push_back(r.Record);
    return records;
}

bool RoomScript::WaitForRequests(std::size_t count, Timeout timeout) const {
    return Poll(
        [&] {
            std::lock_guard lock(mutex_);
            return requests_.Total() >= count;
        },
        timeout);
}

std::vector<Bytes> RoomScript::Answer(const Bytes& frame) {
    // Entering and positions are the room's own; other requests go to their rule, if one is set, and
    // everything else the client sends is left alone.
    if (frame.size() < 2)
        return {};
    // The message number is little-endian: bytes 0x2C 0x01 give 44 + 256 = 300.
    const auto number = static_cast<std::uint16_t>(frame[0] | (frame[1] << 8));
    if (number != D::EnterRoomRequest::Type && number != D::PlayerPos::Type)
        return AnswerByRule(number, frame).value_or(std::vector<Bytes>{});
    Backend::Net::MessageHandler codec;
    std::optional<std::string> room;
    bool entering = false;
    std::optional<D::PlayerPos> pos;
    // The callbacks only fill locals, so decoding needs no lock; the code below relies on Handle
    // having run them by the time it returns.
    codec.On<D::EnterRoomRequest>([&](const std::shared_ptr<D::EnterRoomRequest>& r) {
        entering = true;
        room = r->RoomId;
    });
    codec.On<D::PlayerPos>([&](const std::shared_ptr<D::PlayerPos>& p) { pos = *p; });
    try {
        codec.Handle(frame);
    } catch (const std::exception&) {
        return {};  // a body that does not decode asks nothing
    }
    std::lock_guard lock(mutex_);
    if (pos)
        positions_.Add(*pos);
    if (!entering)
        return {};
    // Recorded before the refusal check, so refused attempts count in WaitForEntered too; a
    // request without a room is kept as "".
    entered_.Add(room.value_or(""));
    std::vector<Bytes> out;
    if (refusal_) {
        Append(out, Backend::Common::Data::GameError(*refusal_));
        return out;
    }
    D::EnterRoomResponse response;
    response.RoomId = room;
    Append(out, response);
    Append(out, Spawn(local_));
    for (const Player& p : present_)
        Append(out, Spawn(p));
    for (const D::UpdateNpc& character : characters_)
        Append(out, character);
    return out;
}

void RoomScript::PushFrame(Bytes frame) {
    {
        std::lock_guard lock(mutex_);
        // Testing held_ and queuing under one lock keeps a frame from landing in the queue after
        // Release has emptied it, where it would stay until the next Release.
        if (held_) {
            heldFrames_.push_back(std::move(frame));
            return;
        }
    }
    peer_.SendBinary(std::move(frame));
}

Bytes RoomScript::Frame(std::uint16_t messageType, const Bytes& body) {
    // Sized once and filled in place: growing a two-byte vector by the body trips a false out-of-bounds
    // warning of the optimiser.
    Bytes frame(2 + body.size());
    // Low byte first, as Answer reads it: Frame(300, body) with a 3-byte body gives 5 bytes
    // starting 0x2C 0x01.
    frame[0] = static_cast<std::uint8_t>(messageType & 0xff);
    frame[1] = static_cast<std::uint8_t>(messageType >> 8);
    std::copy(body.begin(), body.end(), frame.begin() + 2);
    return frame;
}

// Has its own flag and queue, apart from those of HoldAnswers, so either can be held without the
// other.
void RoomScript::Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void RoomScript::Release() {
    std::vector<Bytes> frames;
    {
        std::lock_guard lock(mutex_);
        held_ = false;
        frames = std::exchange(heldFrames_, {});
    }
    for (auto& frame : frames)
        peer_.SendBinary(std::move(frame));
}

// Leaves held frames queued: a later Release sends them to whichever connection is then the most
// recent.
void RoomScript::Drop() {
    peer_.Drop();
}

// Pushes a spawn and leaves present_ alone, so a client that enters again does not get this player
// unless AddPresent named them. Move, SetStatus and Leave likewise change nothing that entering
// answers with.
void RoomScript::Join(std::int32_t id, std::string name, Vec3 pos) {
    Push(Spawn({id, std::move(name), pos, 0}));
}

void RoomScript::Move(std::int32_t id, Vec3 pos, float rot) {
    D::PlayerPos p;
    p.PlayerId = id;
    p.Pos = pos;
    p.Rot = rot;
    Push(p);
}

void RoomScript::SetStatus(std::int32_t id, Backend::Common::Data::PlayerStatus status) {
    D::UpdatePlayerStatus update;
    update.Id = id;
    update.Status = status;
    Push(update);
}

void RoomScript::Leave(std::int32_t id) {
    D::RemovePlayer remove;
    remove.Id = id;
    Push(remove);
}

void RoomScript::ForcePosition(Vec3 pos, float rot) {
    D::ForcePlayerPos force;
    force.Pos = std::make_shared<D::PlayerPos>();
    force.Pos->Pos = pos;
    force.Pos->Rot = rot;
    Push(force);
}

// Unlike AddCharacter this is not remembered: entering again places only what characters_ holds.
void RoomScript::PlaceCharacter(std::string id, bool active, std::optional<Vec3> pos) {
    auto npc = std::make_shared<D::NpcData>();
    npc->Id = std::move(id);
    npc->IsActive = active;
    npc->Pos = pos;
    Push(D::UpdateNpc(std::move(npc)));
}

void RoomScript::PlaceEncounter(std::vector<std::int32_t> monsterIds, Vec3 pos) {
    D::EncounterData encounter;
    encounter.MonsterIds = std::move(monsterIds);
    encounter.Pos = pos;
    Push(encounter);
}

// Only pushes the record; local_, present_ and characters_ stay as they are, so set them up for
// the new room before the client enters it. The D:: below is needed because inside the class
// ChangeRoom means this method.
void RoomScript::ChangeRoom(std::string roomId, Vec3 pos) {
    D::ChangeRoom change;
    change.RoomId = std::move(roomId);
    change.Pos = pos;
    Push(change);
}

void RoomScript::StartBattle(D::BattleInfo battle) {
    D::StartBattleResponse start;
    start.Battle = std::make_shared<D::BattleInfo>(std::move(battle));
    Push(start);
}

void RoomScript::Challenge(std::int32_t playerId, std::int32_t opponentId) {
    D::ChallengePlayer challenge;
    challenge.PlayerId = playerId;
    challenge.OpponentId = opponentId;
    Push(challenge);
}

void RoomScript::ChallengeReply(std::int32_t playerId, std::int32_t opponentId, bool accepted) {
    D::ChallengePlayerReply reply;
    reply.PlayerId = playerId;
    reply.OpponentId = opponentId;
    reply.HasAccepted = accepted;
    Push(reply);
}

void RoomScript::Error(std::string text) {
    Push(Backend::Common::Data::GameError(std::move(text)));
}

void RoomScript::Note(std::string text) {
    Backend::Common::Data::GameNote note;
    note.Text = std::move(text);
    Push(note);
}

// The limits apply to each journal separately, so frequent positions do not push out the entered
// rooms.
void RoomScript::SetJournalLimits(JournalLimits limits) {
    std::lock_guard lock(mutex_);
    entered_.SetLimits(limits);
    positions_.SetLimits(limits);
    requests_.SetLimits(limits);
}

std::vector<std::string> RoomScript::EnteredRooms() const {
    std::lock_guard lock(mutex_);
    return entered_.Copy();
}

std::vector<D::PlayerPos> RoomScript::Positions() const {
    std::lock_guard lock(mutex_);
    return positions_.Copy();
}

// Counts from the script's construction, not from the call: to wait for a second entering, pass 2.
bool RoomScript::WaitForEntered(std::size_t count, Timeout timeout) const {
    return Poll(
        [&] {
            std::lock_guard lock(mutex_);
            return entered_.Total() >= count;
        },
        timeout);
}

bool RoomScript::WaitForPositions(std::size_t count, Timeout timeout) const {
    return Poll(
        [&] {
            std::lock_guard lock(mutex_);
            return positions_.Total() >= count;
        },
        timeout);
}

}  // namespace TestPeers
