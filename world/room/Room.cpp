/*
 * Turns the server's messages about a room into avatars, NPC updates, prompts, encounters and
 * level changes. OnEnable must subscribe the handlers before Start asks to enter the room, or the
 * replies would find nobody listening. A spawn puts an entry into waiting_ and starts a coroutine,
 * which waits for the avatar template, creates the avatar and moves the player from waiting_ to
 * Players. Position and status messages go to the avatar if there is one, else into the waiting
 * entry, from which the coroutine replays them. Taking an entry out of waiting_ is how a pending
 * spawn is cancelled.
 */
#include "world/room/Room.h"

#include <utility>

#include <fmt/format.h>

#include "backend/common/BackendExtensions.h"
#include "backend/common/GameError.h"
#include "backend/common/GameNote.h"
#include "backend/data/ChallengePlayer.h"
#include "backend/data/ChallengePlayerReply.h"
#include "backend/data/ChangeRoom.h"
#include "backend/data/EncounterData.h"
#include "backend/data/EnterRoomRequest.h"
#include "backend/data/EnterRoomResponse.h"
#include "backend/data/ForcePlayerPos.h"
#include "backend/data/PlayerData.h"
#include "backend/data/PlayerInfo.h"
#include "backend/data/RemovePlayer.h"
#include "backend/data/SpawnPlayer.h"
#include "backend/data/StartBattleResponse.h"
#include "backend/data/UpdateNpc.h"
#include "backend/data/UpdatePlayerStatus.h"
#include "backend/net/DataStore.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "shell/controls/PlayerControllerControl.h"
#include "shell/data/SceneData.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/UIManager.h"
#include "shell/ui/NotificationUI.h"
#include "world/characters/EncounterObject.h"
#include "world/room/ServerPosition.h"

namespace Test {

namespace D = Backend::Gloamkin::Data;
using Backend::Server;
using Backend::Common::Data::BackendExtensions;
using Harrowlane::Core::Managers::GameManager;
using Platform::Log;

namespace {

struct CurrentRoom {
    Platform::Ref<Room> room;
};

Harrowlane::Core::Managers::UIManager* UI() {
    GameManager* game = GameManager::Find();
    return game ? game->UIManager.get() : nullptr;
}

// Without a game manager, a UI manager or a notification panel the alert is dropped silently.
void Alert(const std::string& title, const std::string& text) {
    Harrowlane::Core::Managers::UIManager* ui = UI();
    if (::NotificationUI* notification = ui ? ui->NotificationUI() : nullptr)
        notification->ShowAlertPanel(title, text, "Ok", nullptr);
}

}  // namespace

// The room that woke last, since each Awake overwrites the entry.
Room* Room::Current() {
    return Platform::EngineLocal<CurrentRoom>().room.Get();
}

// Gives 0 when no player info is held; spawns, removals and taps compare ids with it to tell the
// local player from the others.
std::int32_t Room::LocalId() const {
    const auto& info = Server::PlayerInfo();
    return info ? info->Id : 0;
}

// Null for an unknown id and also for an entry whose avatar has been destroyed, so callers need
// just the one test.
PlayerController* Room::Player(std::int32_t id) const {
    auto it = Players.find(id);
    return it == Players.end() ? nullptr : it->second.Get();
}

bool Room::IsTemplateLoaded() const {
    return asyncOperationHandlePlayer.IsValid() && asyncOperationHandlePlayer.Result() != nullptr;
}

// Entering ------------------------------------------------------------------------------------------

void Room::Awake() {
    Platform::EngineLocal<CurrentRoom>().room = this;
    placeableNpcs_ = Level::Npc::FindAll();
    StartCoroutine(LoadPlayerAssetRef(*this));
}

Platform::Routine Room::LoadPlayerAssetRef(Room& self) {
    // A handle that is already valid is awaited as it is, so the template is not requested twice.
    if (!self.asyncOperationHandlePlayer.IsValid())
        self.asyncOperationHandlePlayer = Platform::Content::LoadTemplate(self.AvatarAddress);
    co_await self.asyncOperationHandlePlayer.Operation();
    if (self.asyncOperationHandlePlayer.HasFailed()) {
        // The flag turns away later spawns in OnSpawnPlayer, while EndWaitingSpawns ends those
        // already waiting; without both, their coroutines would poll every frame for a template
        // that does not come.
        self.templateFailed_ = true;
        Log::Error("the avatar template '{}' did not load: {}", Log::OneLine(self.AvatarAddress),
                   Log::OneLine(self.asyncOperationHandlePlayer.Error()));
        self.EndWaitingSpawns();
    }
}

void Room::EndWaitingSpawns() {
    if (waiting_.empty())
        return;
    Log::Error("{} waiting spawns end without an avatar", waiting_.size());
    // The routines see their tickets gone and end.
    waiting_.clear();
}

void Room::OnEnable() {
    if (!Server::Socket())
        return;
    Subscribe();
}

void Room::Start() {
    if (!Server::Socket()) {
        Platform::SceneManager::LoadSceneAsync(std::string(Harrowlane::Core::Data::SceneData::SPLASH),
                                               Platform::LoadSceneMode::Single);
        return;
    }
    cam_ = Platform::Camera::main();
    D::EnterRoomRequest request;
    request.RoomId = RoomId;
    Server::Socket()->Send(request);
}

void Room::OnDisable() {
    if (asyncOperationHandlePlayer.IsValid())
        asyncOperationHandlePlayer.Release();
    // The handlers capture this room by pointer, so none may stay subscribed once it is switched
    // off.
    handlers_.Clear();
    // Their routines stop with the room.
    waiting_.clear();
}

// Handlers ------------------------------------------------------------------------------------------

template <class T>
void Room::Handle(Platform::Event<const std::shared_ptr<T>&>& event,
                  void (Room::*handler)(const std::shared_ptr<T>&)) {
    handlers_ += event.Subscribe([this, handler](const std::shared_ptr<T>& msg) { (this->*handler)(msg); });
}

void Room::Subscribe() {
    Backend::DataStore* store = Server::Store();
    if (!store)
        return;
    // Cleared first so that enabling the room again does not leave two sets of handlers, which
    // would process each message twice.
    handlers_.Clear();
    Handle(store->OnSpawnPlayer, &Room::OnSpawnPlayer);
    Handle(store->OnUpdateNpc, &Room::OnUpdateNpc);
    Handle(store->OnPlayerPos, &Room::OnPlayerPos);
    Handle(store->OnForcePlayerPos, &Room::OnForcePlayerPos);
    Handle(store->OnRemovePlayer, &Room::OnRemovePlayer);
    Handle(store->OnEnterRoomResponse, &Room::OnEnterRoom);
    Handle(store->OnStartBattleResponse, &Room::OnStartBattle);
    Handle(store->OnChallengePlayer, &Room::OnChallengePlayer);
    Handle(store->OnChallengePlayerReply, &Room::OnChallengePlayerReply);
    Handle(store->OnUpdatePlayerStatus, &Room::OnUpdatePlayerStatus);
    Handle(store->OnChangeRoom, &Room::OnChangeRoom);
    Handle(store->OnGameError, &Room::OnGameError);
    Handle(store->OnGameNote, &Room::OnGameNote);
    Handle(store->OnEncounterData, &Room::OnEncounterData);
}

void Room::OnSpawnPlayer(const std::shared_ptr<D::SpawnPlayer>& msg) {
    if (!msg || !msg->Player || !msg->Pos) {
        Log::Warning("SpawnPlayer without {}: ignored", !msg || !msg->Player ? "player" : "position");
        return;
    }
    std::shared_ptr<D::SpawnPlayer> spawn = msg;
    if (!ServerPosition::IsUsablePosition(msg->Pos->Pos)) {
        // The player is still in the room: it stands at the room's start. The record is shared with the
        // store's other listeners, so the room changes a copy.
        Log::Warning("SpawnPlayer of {} at {}: position dropped, it stands at the room's start {}",
                     msg->Player->Id, msg->Pos->Pos.ToString(), ServerPosition::Text(StartPosition));
        spawn = std::make_shared<D::SpawnPlayer>(*msg);
        // Copying the message copies just its pointer to the position, so the position is cloned
        // as well before it is changed; its heading is kept.
        spawn->Pos = std::make_shared<D::PlayerPos>(*msg->Pos);
        spawn->Pos->Pos = {StartPosition.x, StartPosition.y, StartPosition.z};
    }
    Log::Info("spawn: {}, pos: {}", spawn->Player->Id, spawn->Pos->Pos.ToString());
    if (templateFailed_) {
        Log::Error("spawn of {} ends: the avatar template '{}' did not load", spawn->Player->Id,
                   Log::OneLine(AvatarAddress));
        return;
    }
    const std::uint64_t ticket = ++nextTicket_;
    // A second spawn of a player still waiting replaces the first. A position kept for the first is older
    // than the one this spawn brings and is dropped; a kept status still holds.
    Waiting& waiting = waiting_[spawn->Player->Id];
    waiting.ticket = ticket;
    waiting.pos.reset();
    // The entry must be in place before the coroutine starts, since it looks for its ticket there
    // and ends when there is none.
    StartCoroutine(SpawnPlayerCR(*this, spawn, ticket));
}

void Room::OnUpdateNpc(const std::shared_ptr<D::UpdateNpc>& msg) {
    if (msg)
        Level::Npc::OnUpdateNpc(placeableNpcs_, *msg);
}

void Room::OnPlayerPos(const std::shared_ptr<D::PlayerPos>& msg) {
    if (!msg)
        return;
    if (PlayerController* avatar = Player(msg->PlayerId)) {
        if (Backend::PlayerNetworking* network = avatar->Network())
            network->OnPosition(*msg);
        return;
    }
    // Just the latest position is kept, each overwriting the one before; SpawnPlayerCR feeds it to
    // the new avatar.
    if (auto it = waiting_.find(msg->PlayerId); it != waiting_.end()) {
        // An unusable position is refused here so that it cannot replace a usable one kept
        // earlier.
        if (ServerPosition::IsUsablePosition(msg->Pos) && ServerPosition::IsUsableHeading(msg->Rot))
            it->second.pos = *msg;
        else
            Log::Warning("player {}: position {} dropped", msg->PlayerId, msg->Pos.ToString());
        return;
    }
    Log::Info("player not found: {}", msg->PlayerId);
}

// Moves the local avatar, whatever player id the position carries.
void Room::OnForcePlayerPos(const std::shared_ptr<D::ForcePlayerPos>& msg) {
    if (!msg || !msg->Pos) {
        Log::Warning("ForcePlayerPos without a position: ignored");
        return;
    }
    // Before the local avatar exists the position is ignored.
    if (PlayerController* local = Player(LocalId()))
        if (Backend::PlayerNetworking* network = local->Network())
            network->OnForcePosition(*msg->Pos);
}

void Room::OnRemovePlayer(const std::shared_ptr<D::RemovePlayer>& msg) {
    if (!msg)
        return;
    Log::Info("remove: {}", msg->Id);
    // The local avatar stays, and so does a local spawn that is still waiting.
    if (msg->Id == LocalId())
        return;
    // A spawn still waiting for the template would bring the player back: it is cancelled.
    waiting_.erase(msg->Id);
    if (auto it = Players.find(msg->Id); it != Players.end()) {
        // The entry is erased even if its avatar is already gone, so later messages for this id no
        // longer find it.
        if (PlayerController* avatar = it->second.Get())
            Platform::Destroy(avatar->GetGameObject());
        Players.erase(it);
    }
}

void Room::OnEnterRoom(const std::shared_ptr<D::EnterRoomResponse>& msg) {
    if (!msg)
        return;
    Log::Info("roomId: {}", Log::OneLine(msg->RoomId.value_or("")));
    if (auto& player = Server::PlayerData())
        player->RoomId = msg->RoomId;
}

void Room::OnStartBattle(const std::shared_ptr<D::StartBattleResponse>& msg) {
    if (!msg || !msg->Battle) {
        Log::Warning("StartBattleResponse without a battle: ignored");
        return;
    }
    // Stored before StartBattle is called, so the code it runs finds the new battle in place.
    Server::BattleInfo() = msg->Battle;
    if (GameManager* game = GameManager::Find())
        game->StartBattle();
}

void Room::OnChallengePlayer(const std::shared_ptr<D::ChallengePlayer>& msg) {
    if (!msg)
        return;
    Log::Info("OnChallengePlayer incoming {}", D::ChallengePlayer::FullName);
    if (Harrowlane::Core::Managers::UIManager* ui = UI())
        ui->ShowInChallenge(*msg);
}

void Room::OnChallengePlayerReply(const std::shared_ptr<D::ChallengePlayerReply>& msg) {
    if (!msg)
        return;
    Log::Info("challenge reply. msg.HasAccepted: {}", msg->HasAccepted ? "True" : "False");
    if (!msg->HasAccepted)
        Alert("Challenge Reply", fmt::format("Player_{} rejected your Challenge!", msg->OpponentId));
}

void Room::OnUpdatePlayerStatus(const std::shared_ptr<D::UpdatePlayerStatus>& msg) {
    if (!msg)
        return;
    if (PlayerController* avatar = Player(msg->Id)) {
        avatar->ChangeStatus(msg->Status);
        return;
    }
    // The last status sent for a waiting player wins; for a player neither present nor waiting it
    // is dropped without a log entry.
    if (auto it = waiting_.find(msg->Id); it != waiting_.end())
        it->second.status = msg->Status;
}

void Room::OnChangeRoom(const std::shared_ptr<D::ChangeRoom>& msg) {
    if (!msg || !msg->RoomId) {
        Log::Warning("ChangeRoom without a room: ignored");
        return;
    }
    // The server has moved the player to the room: a position that is no place is dropped alone, and
    // the player's position stays what it was.
    const bool usable = ServerPosition::IsUsablePosition(msg->Pos);
    if (!usable)
        Log::Warning("ChangeRoom to {} at {}: position dropped, the player's position is kept",
                     Log::OneLine(*msg->RoomId), msg->Pos.ToString());
    // The record is brought up to date before the level load begins, so code started by the load
    // reads the new room.
    if (auto& player = Server::PlayerData()) {
        player->RoomId = msg->RoomId;
        if (usable)
            player->Pos = msg->Pos;
    }
    if (GameManager* game = GameManager::Find())
        game->LoadGameLevel(*msg->RoomId);
}

void Room::OnGameError(const std::shared_ptr<Backend::Common::Data::GameError>& msg) {
    if (!msg)
        return;
    // An error without text still raises the alert, with an empty message.
    const std::string text = msg->ErrorMessage.value_or("");
    Log::Warning("Error Message: {}", Log::OneLine(text));
    Alert("Error", text);
}

void Room::OnGameNote(const std::shared_ptr<Backend::Common::Data::GameNote>& msg) {
    if (msg)
        Log::Info("{}", Log::OneLine(msg->Text.value_or("")));
}

void Room::OnEncounterData(const std::shared_ptr<D::EncounterData>& msg) {
    if (!msg)
        return;
    if (EncounterTemplate.empty()) {
        Log::Warning("no encounter template: the encounter at {} is not placed", msg->Pos.ToString());
        return;
    }
    Level::EncounterObject::Place(EncounterTemplate, msg, Terrain.Get());
}

// Spawning ------------------------------------------------------------------------------------------

Platform::Routine Room::SpawnPlayerCR(Room& self, std::shared_ptr<D::SpawnPlayer> msg, std::uint64_t ticket) {
    // msg and ticket are taken by value, so they live in the coroutine's frame through every wait,
    // even after the handler has returned.
    const std::int32_t id = msg->Player->Id;
    const bool isControlled = id == self.LocalId();
    // True while this spawn is still the wanted one. If player 5 is spawned under ticket 1 and
    // again under ticket 2 before the template loads, the entry holds 2: the first coroutine fails
    // the comparison and ends, the second creates the avatar. After a removal there is no entry
    // and both end.
    auto current = [&self, id, ticket] {
        auto it = self.waiting_.find(id);
        return it != self.waiting_.end() && it->second.ticket == ticket;
    };
    // Polling each frame, instead of awaiting the load, lets a cancelled spawn end before loading
    // finishes.
    while (!self.IsTemplateLoaded()) {
        if (!current())
            co_return;
        co_await Platform::NextFrame{};
    }
    // The loop ends as soon as the template is there, without testing the ticket after its last
    // wait, so it is tested once more; the entry read below is then sure to exist.
    if (!current())
        co_return;
    // Between the erase below and the insertion into Players the player is in neither map, so no
    // wait may be put between them, or messages for it would be lost.
    Waiting kept = self.waiting_[id];
    self.waiting_.erase(id);

    const glm::vec3 spawnPos = BackendExtensions::ToVector(msg->Pos->Pos);
    Log::Info("==> spawnPos: {}", ServerPosition::Text(spawnPos));
    Platform::GameObject* go = Platform::Templates::Instantiate(
        self.asyncOperationHandlePlayer.Result()->Address, spawnPos, glm::quat(1, 0, 0, 0));
    if (!go)
        co_return;
    Log::Info("player pos 1: {}", ServerPosition::Text(go->GetTransform().Position()));
    auto* avatar = go->GetComponent<PlayerController>();
    if (!avatar) {
        Log::Error("the avatar template '{}' carries no PlayerController", Log::OneLine(self.AvatarAddress));
        // Destroyed at once, since an object not entered in Players could not be removed by a
        // later message.
        Platform::Destroy(*go);
        co_return;
    }
    // The avatar may outlive the room by a frame: the click asks for the room by handle.
    avatar->Init(msg->Player, *msg->Pos, isControlled,
                 [room = Platform::Ref<Room>(&self)](std::int32_t opponentId, const glm::vec3& at) {
                     if (Room* r = room.Get())
                         r->OnPlayerClicked(opponentId, at);
                 });
    Log::Info("player pos 2: {}", ServerPosition::Text(go->GetTransform().Position()));
    // Replayed after Init, which adds the networking component and sets the status to Active; a
    // status applied earlier would be overwritten.
    if (kept.pos && avatar->Network())
        avatar->Network()->OnPosition(*kept.pos);
    if (kept.status)
        avatar->ChangeStatus(*kept.status);

    // Looks up the avatar of an earlier spawn before the map entry is overwritten, as afterwards
    // it could no longer be found and would stay in the scene beside the new one.
    if (PlayerController* earlier = self.Player(id))
        Platform::Destroy(earlier->GetGameObject());
    self.Players[id] = avatar;

    // A reference is kept over the wait because the avatar may be destroyed within that frame.
    Platform::Ref<PlayerController> spawned = avatar;
    co_await Platform::NextFrame{};
    if (PlayerController* still = spawned.Get())
        Log::Info("player pos 3: {}", ServerPosition::Text(still->GetTransform().Position()));
}

// Challenges ----------------------------------------------------------------------------------------

void Room::OnPlayerClicked(std::int32_t opponentId, const glm::vec3& opponentPosition) {
    const std::int32_t own = LocalId();
    // A tap on the player's own avatar offers no challenge.
    if (opponentId == own)
        return;
    Log::Info("{} vs {}", own, opponentId);
    Log::Info("OnPlayerClicked");
    if (Harrowlane::Core::Managers::UIManager* ui = UI())
        ui->ShowOutChallenge(own, opponentId, opponentPosition.x, opponentPosition.y, opponentPosition.z);
}

}  // namespace Test
