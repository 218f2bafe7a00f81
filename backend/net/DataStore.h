#pragma once
// The client's mirror of the player's server state and the hub through which every server message
// reaches the game. Init registers one handler per received message kind with the dispatcher; each
// handler merges player state (or relays the record unchanged) and raises the matching event at once.
// Quest and season-pass changes go to the installed DataStoreListener first (the game manager's quest
// and season managers), then to the events.
//
// Records are held by reference: the store keeps the decoded objects and its events hand out the same
// objects. Lists are the store's own objects, replaced by a new list or changed in place, never copied,
// so a subscriber that keeps the list it was handed sees later in-place changes.
//
// Main thread only: the handlers run inside the socket client's receive drain.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/common/GameError.h"
#include "backend/common/GameNote.h"
#include "backend/data/AuthResult.h"
#include "backend/data/BattleData.h"
#include "backend/data/BattleResult.h"
#include "backend/data/ChallengePlayer.h"
#include "backend/data/ChallengePlayerReply.h"
#include "backend/data/ChangeRoom.h"
#include "backend/data/EncounterData.h"
#include "backend/data/EnterRoomResponse.h"
#include "backend/data/FeatureData.h"
#include "backend/data/ForcePlayerPos.h"
#include "backend/data/ItemData.h"
#include "backend/data/MonsterData.h"
#include "backend/data/NpcDialog.h"
#include "backend/data/PlayerData.h"
#include "backend/data/PlayerInfo.h"
#include "backend/data/PlayerLeftBattle.h"
#include "backend/data/PlayerPos.h"
#include "backend/data/PlayerStateUpdate.h"
#include "backend/data/QuestData.h"
#include "backend/data/RemovePlayer.h"
#include "backend/data/SeasonPassData.h"
#include "backend/data/ShopData.h"
#include "backend/data/SpawnPlayer.h"
#include "backend/data/StartBattleResponse.h"
#include "backend/data/UpdateAllItems.h"
#include "backend/data/UpdateItems.h"
#include "backend/data/UpdateMonsters.h"
#include "backend/data/UpdateNpc.h"
#include "backend/data/UpdatePlayerStatus.h"
#include "backend/data/UpgradeMonsterResult.h"
#include "platform/engine/Event.h"

namespace Backend {

namespace Net {
class MessageHandler;
class SocketClient;
}  // namespace Net

class DataStore {
public:
    using GameError = Common::Data::GameError;
    using GameNote = Common::Data::GameNote;
    using MonsterList = std::vector<std::shared_ptr<Gloamkin::Data::MonsterData>>;
    using ItemList = std::vector<std::shared_ptr<Gloamkin::Data::ItemData>>;
    using QuestList = std::vector<std::shared_ptr<Gloamkin::Data::QuestData>>;

    template <class T>
    using RecordEvent = Platform::Event<const std::shared_ptr<T>&>;
    template <class List>
    using ListEvent = Platform::Event<const std::shared_ptr<List>&>;

    // Registers with the socket client's dispatcher (in Init).
    explicit DataStore(Net::SocketClient& socket);
    // Registers with a dispatcher directly (no socket client: Socket() is null).
    explicit DataStore(Net::MessageHandler& dispatcher);
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    // Registers the handlers, once, right after construction. The store must outlive the dispatcher's
    // use of them.
    void Init();

    // The monster whose Id equals id; else the first monster; none when there are no monsters.
    std::shared_ptr<Gloamkin::Data::MonsterData> GetMonster(const std::optional<std::string>& id) const;

    // State, written only by the handlers.
    Net::SocketClient* Socket() const { return socket_; }
    const std::shared_ptr<Gloamkin::Data::PlayerInfo>& Info() const { return info_; }
    const std::shared_ptr<Gloamkin::Data::PlayerData>& Player() const { return player_; }
    // None until the first full state, monster list or single monster arrives.
    const std::shared_ptr<MonsterList>& Monsters() const { return monsters_; }
    // Never none.
    const std::shared_ptr<ItemList>& Items() const { return items_; }
    // Never none.
    const std::shared_ptr<QuestList>& Quests() const { return quests_; }
    const std::shared_ptr<Gloamkin::Data::SeasonPassData>& SeasonPass() const { return seasonPass_; }
    const std::shared_ptr<Gloamkin::Data::BattleData>& BattleData() const { return battleData_; }
    const std::shared_ptr<Gloamkin::Data::FeatureData>& Features() const { return features_; }

    // The shop the shop screen opens next (the HUD and the dialogue box write it).
    std::optional<std::string> OpenShopId;

    RecordEvent<GameError> OnGameError;
    RecordEvent<GameNote> OnGameNote;
    RecordEvent<Gloamkin::Data::AuthResult> OnAuthResult;
    RecordEvent<Gloamkin::Data::PlayerData> OnPlayerData;
    ListEvent<MonsterList> OnMonsters;
    ListEvent<ItemList> OnItems;
    ListEvent<QuestList> OnQuests;
    // The pass may be none (a full state without one).
    RecordEvent<Gloamkin::Data::SeasonPassData> OnSeasonPass;
    RecordEvent<Gloamkin::Data::QuestData> OnQuest;
    RecordEvent<Gloamkin::Data::ItemData> OnItem;
    RecordEvent<Gloamkin::Data::ItemData> OnItemAdded;
    // Coins gained, always above 0.
    Platform::Event<std::int32_t> OnCoinsAdded;
    RecordEvent<Gloamkin::Data::MonsterData> OnMonster;
    RecordEvent<Gloamkin::Data::SpawnPlayer> OnSpawnPlayer;
    RecordEvent<Gloamkin::Data::UpdateNpc> OnUpdateNpc;
    RecordEvent<Gloamkin::Data::PlayerPos> OnPlayerPos;
    RecordEvent<Gloamkin::Data::ForcePlayerPos> OnForcePlayerPos;
    RecordEvent<Gloamkin::Data::RemovePlayer> OnRemovePlayer;
    RecordEvent<Gloamkin::Data::EnterRoomResponse> OnEnterRoomResponse;
    RecordEvent<Gloamkin::Data::StartBattleResponse> OnStartBattleResponse;
    RecordEvent<Gloamkin::Data::ChallengePlayer> OnChallengePlayer;
    RecordEvent<Gloamkin::Data::ChallengePlayerReply> OnChallengePlayerReply;
    RecordEvent<Gloamkin::Data::UpdatePlayerStatus> OnUpdatePlayerStatus;
    RecordEvent<Gloamkin::Data::ChangeRoom> OnChangeRoom;
    RecordEvent<Gloamkin::Data::EncounterData> OnEncounterData;
    RecordEvent<Gloamkin::Data::ShopData> OnShopData;
    RecordEvent<Gloamkin::Data::BattleData> OnBattleData;
    RecordEvent<Gloamkin::Data::BattleResult> OnBattleResult;
    RecordEvent<Gloamkin::Data::PlayerLeftBattle> OnPlayerLeftBattle;
    RecordEvent<Gloamkin::Data::NpcDialog> OnNpcDialog;
    RecordEvent<Gloamkin::Data::UpgradeMonsterResult> OnUpgradeResult;

private:
    template <class T>
    void Listen(void (DataStore::*handler)(const std::shared_ptr<T>&));
    template <class T>
    void Relay(RecordEvent<T>& event);

    void HandlePlayerStateUpdate(const std::shared_ptr<Gloamkin::Data::PlayerStateUpdate>& message);
    void HandleAuthResult(const std::shared_ptr<Gloamkin::Data::AuthResult>& message);
    void HandlePlayerData(const std::shared_ptr<Gloamkin::Data::PlayerData>& message);
    void HandleQuestData(const std::shared_ptr<Gloamkin::Data::QuestData>& message);
    void HandleItemData(const std::shared_ptr<Gloamkin::Data::ItemData>& message);
    void HandleUpdateItems(const std::shared_ptr<Gloamkin::Data::UpdateItems>& message);
    void HandleUpdateAllItems(const std::shared_ptr<Gloamkin::Data::UpdateAllItems>& message);
    void HandleMonsterData(const std::shared_ptr<Gloamkin::Data::MonsterData>& message);
    void HandleUpdateMonsters(const std::shared_ptr<Gloamkin::Data::UpdateMonsters>& message);
    void HandleUpgradeMonsterResult(const std::shared_ptr<Gloamkin::Data::UpgradeMonsterResult>& message);
    void HandleFeatureData(const std::shared_ptr<Gloamkin::Data::FeatureData>& message);
    void HandleSeasonPassData(const std::shared_ptr<Gloamkin::Data::SeasonPassData>& message);
    void HandleBattleData(const std::shared_ptr<Gloamkin::Data::BattleData>& message);

    // The player merge of 310, also step one of 320.
    void MergePlayer(const std::shared_ptr<Gloamkin::Data::PlayerData>& player);
    // The single-monster merge of 500, also the first half of 523.
    void MergeMonster(const std::shared_ptr<Gloamkin::Data::MonsterData>& monster);

    Net::SocketClient* socket_ = nullptr;
    Net::MessageHandler* dispatcher_ = nullptr;

    std::shared_ptr<Gloamkin::Data::PlayerInfo> info_;
    std::shared_ptr<Gloamkin::Data::PlayerData> player_;
    std::shared_ptr<MonsterList> monsters_;
    std::shared_ptr<ItemList> items_;
    std::shared_ptr<QuestList> quests_;
    std::shared_ptr<Gloamkin::Data::SeasonPassData> seasonPass_;
    std::shared_ptr<Gloamkin::Data::BattleData> battleData_;
    std::shared_ptr<Gloamkin::Data::FeatureData> features_;
};

}  // namespace Backend
