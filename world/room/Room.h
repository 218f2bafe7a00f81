#pragma once
// The client side of the room the player stands in, one per room scene, for as long as its scene is
// loaded. It asks the game server to enter the room (its first frame), creates an avatar for every
// player the server spawns (the local player's included) and keeps them by player id, hands positions
// to the avatars, applies statuses, characters and wild encounters, follows room changes, hands battle
// starts and challenges on, shows every game error in an alert while the room is active, and routes the
// dialogue box's requests to characters by their id. Every change comes from a server message relayed
// by the data store, or from the dialogue box.
//
// Spawns wait for the avatar template, one routine per message, and complete in the first frame after
// it has loaded. While a spawn waits, the latest position and status of its player are kept and applied
// right after the avatar is bound; a removal cancels it, and a second spawn of the same player replaces
// it (the position kept for the first is dropped, its status kept). A template that fails to load ends every
// waiting spawn with an error naming its address.
//
// Records without what they need are dropped with a warning that names them; nothing changes. A position
// that is not finite or lies beyond a million units is dropped alone, with a warning, and the rest of its
// record holds: a spawn stands at the room's start, a room change keeps the player's position, a
// position for an avatar is not applied.
//
// The room publishes itself as Current when it wakes; Current is not cleared when the room goes away.
// A room scene opened without the backend object loads the boot scene and does nothing else.
// Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>

#include "backend/data/PlayerPos.h"
#include "backend/data/config/Enums.h"
#include "platform/content/Content.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Terrain.h"
#include "world/characters/Npc.h"
#include "world/room/AvatarTemplate.h"
#include "world/room/PlayerController.h"

namespace Backend::Common::Data {
struct GameError;
struct GameNote;
}  // namespace Backend::Common::Data

namespace Backend::Gloamkin::Data {
struct ChallengePlayer;
struct ChallengePlayerReply;
struct ChangeRoom;
struct EncounterData;
struct EnterRoomResponse;
struct ForcePlayerPos;
struct RemovePlayer;
struct SpawnPlayer;
struct StartBattleResponse;
struct UpdateNpc;
struct UpdatePlayerStatus;
}  // namespace Backend::Gloamkin::Data

namespace Test {

class Room : public Platform::Component {
public:
    std::string TypeName() const override { return "Room"; }

    // Scene settings.
    std::string RoomId;
    Platform::Ref<Platform::Terrain> Terrain;
    std::string EncounterTemplate;  // a template address; its root carries a Level::EncounterObject
    std::string AvatarAddress{AvatarTemplate::Address};
    // Where an avatar stands whose spawn position is no place.
    glm::vec3 StartPosition{0.0f, 0.0f, 0.0f};

    // Every avatar in the room, the local one included, by player id (hashed: every position the server
    // sends looks its avatar up here).
    std::unordered_map<std::int32_t, Platform::Ref<PlayerController>> Players;

    static Room* Current();

    // The click handler every avatar is given: offers a challenge to another player.
    void OnPlayerClicked(std::int32_t opponentId, const glm::vec3& opponentPosition);

    // Dialogue routing (RoomDialogue.cpp): the dialogue box's requests by character id, searched in the
    // list the last CacheNPCs took; "player" (any capitals) means the local avatar.
    void CacheNPCs();
    void NPCLookAtPlayer(const std::string& npcID);
    void NPCResetRotation(const std::string& npcID);
    void ShowEmotion(const std::string& npcID, const std::string& emotion);
    void StopEmotion(const std::string& npcID);
    void ShowAnimation(const std::string& npcID, const std::string& animation);
    void StopAnimation(const std::string& npcID);

    // The avatar of a player, or none.
    PlayerController* Player(std::int32_t id) const;
    // Spawns waiting for the template.
    std::size_t WaitingSpawns() const { return waiting_.size(); }
    bool IsTemplateLoaded() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // A spawn waiting for the template, with what arrived for its player meanwhile.
    struct Waiting {
        std::uint64_t ticket = 0;
        std::optional<Backend::Gloamkin::Data::PlayerPos> pos;
        std::optional<Backend::Common::Data::PlayerStatus> status;
    };

    static Platform::Routine LoadPlayerAssetRef(Room& self);
    static Platform::Routine SpawnPlayerCR(Room& self,
                                           std::shared_ptr<Backend::Gloamkin::Data::SpawnPlayer> msg,
                                           std::uint64_t ticket);
    void EndWaitingSpawns();
    std::int32_t LocalId() const;

    // The handlers of the data store's messages, one a message; Subscribe holds their order.
    void Subscribe();
    template <class T>
    void Handle(Platform::Event<const std::shared_ptr<T>&>& event,
                void (Room::*handler)(const std::shared_ptr<T>&));
    void OnSpawnPlayer(const std::shared_ptr<Backend::Gloamkin::Data::SpawnPlayer>& msg);
    void OnUpdateNpc(const std::shared_ptr<Backend::Gloamkin::Data::UpdateNpc>& msg);
    void OnPlayerPos(const std::shared_ptr<Backend::Gloamkin::Data::PlayerPos>& msg);
    void OnForcePlayerPos(const std::shared_ptr<Backend::Gloamkin::Data::ForcePlayerPos>& msg);
    void OnRemovePlayer(const std::shared_ptr<Backend::Gloamkin::Data::RemovePlayer>& msg);
    void OnEnterRoom(const std::shared_ptr<Backend::Gloamkin::Data::EnterRoomResponse>& msg);
    void OnStartBattle(const std::shared_ptr<Backend::Gloamkin::Data::StartBattleResponse>& msg);
    void OnChallengePlayer(const std::shared_ptr<Backend::Gloamkin::Data::ChallengePlayer>& msg);
    void OnChallengePlayerReply(const std::shared_ptr<Backend::Gloamkin::Data::ChallengePlayerReply>& msg);
    void OnUpdatePlayerStatus(const std::shared_ptr<Backend::Gloamkin::Data::UpdatePlayerStatus>& msg);
    void OnChangeRoom(const std::shared_ptr<Backend::Gloamkin::Data::ChangeRoom>& msg);
    void OnGameError(const std::shared_ptr<Backend::Common::Data::GameError>& msg);
    void OnGameNote(const std::shared_ptr<Backend::Common::Data::GameNote>& msg);
    void OnEncounterData(const std::shared_ptr<Backend::Gloamkin::Data::EncounterData>& msg);

    Platform::Ref<Platform::Camera> cam_;
    // Every character loaded when the room woke (inactive ones and loaded templates included): the ones
    // UpdateNpc places.
    std::vector<Platform::Ref<Level::Npc>> placeableNpcs_;
    std::vector<Platform::Ref<Level::Npc>> npcs;  // CacheNPCs; the dialogue routing searches it
    Platform::ContentHandle<Platform::TemplateAsset> asyncOperationHandlePlayer;
    bool templateFailed_ = false;
    std::map<std::int32_t, Waiting> waiting_;
    std::uint64_t nextTicket_ = 0;
    Platform::Subscriptions handlers_;
};

}  // namespace Test
