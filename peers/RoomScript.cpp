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
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

RoomScript::RoomScript(GameServerPeer& peer, bool installHandler) : peer_(peer) {
    if (installHandler)
        peer_.SetOnFrame([this](const Bytes& frame) { return Answer(frame); });
}

void RoomScript::SetLocalPlayer(std::int32_t id, std::string name, Vec3 pos) {
    std::lock_guard lock(mutex_);
    local_ = {id, std::move(name), pos, 0};
}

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

void RoomScript::RefuseEntering(std::optional<std::string> errorText) {
    std::lock_guard lock(mutex_);
    refusal_ = std::move(errorText);
}

std::vector<Bytes> RoomScript::Answer(const Bytes& frame) {
    // Only entering and positions are the room's; everything else the client sends is left alone.
    if (frame.size() < 2)
        return {};
    const auto number = static_cast<std::uint16_t>(frame[0] | (frame[1] << 8));
    if (number != D::EnterRoomRequest::Type && number != D::PlayerPos::Type)
        return {};
    Backend::Net::MessageHandler codec;
    std::optional<std::string> room;
    bool entering = false;
    std::optional<D::PlayerPos> pos;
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
    frame[0] = static_cast<std::uint8_t>(messageType & 0xff);
    frame[1] = static_cast<std::uint8_t>(messageType >> 8);
    std::copy(body.begin(), body.end(), frame.begin() + 2);
    return frame;
}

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

void RoomScript::Drop() {
    peer_.Drop();
}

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

void RoomScript::SetJournalLimits(JournalLimits limits) {
    std::lock_guard lock(mutex_);
    entered_.SetLimits(limits);
    positions_.SetLimits(limits);
}

std::vector<std::string> RoomScript::EnteredRooms() const {
    std::lock_guard lock(mutex_);
    return entered_.Copy();
}

std::vector<D::PlayerPos> RoomScript::Positions() const {
    std::lock_guard lock(mutex_);
    return positions_.Copy();
}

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
