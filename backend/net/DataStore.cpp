/*
 * Takes the decoded records that the dispatcher delivers, folds them into the held player state
 * and raises events about them. Init binds each message kind either to a handler through Listen,
 * when it changes held state, or straight to an event through Relay. Single records are merged by
 * Id into the list already held, while full lists replace it with a new one. Raising an event runs
 * subscribers in the middle of a handler, so the order of state changes and events inside each
 * handler matters.
 */
#include "backend/net/DataStore.h"

#include <functional>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "backend/net/DataStoreListener.h"
#include "backend/net/MessageHandler.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/Log.h"

namespace Backend {

namespace D = Gloamkin::Data;

namespace {

// The first element with the same Id is replaced in place; otherwise the record is appended. Returns
// whether an element was replaced.
template <class T>
bool ReplaceOrAppend(std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& record) {
    // Null elements are skipped, and the scan stops at the first match, so a later element with
    // the same Id stays as it is.
    for (auto& held : list) {
        if (held && held->Id == record->Id) {
            held = record;
            return true;
        }
    }
    list.push_back(record);
    return false;
}

// ReplaceOrAppend for each record of a batch, in order, through an index of the held Ids: a batch of
// thousands from the server must not cost a scan of the list per record. Calls replaced(record) for each
// record that replaced an element.
template <class T, class F>
void ReplaceOrAppendAll(std::vector<std::shared_ptr<T>>& list, const std::vector<std::shared_ptr<T>>& batch,
                        F&& replaced) {
    std::unordered_map<decltype(T::Id), std::size_t> firstWithId;
    firstWithId.reserve(list.size() + batch.size());
    // try_emplace keeps the first index for an Id, which gives the same choice as the scan in
    // ReplaceOrAppend: with Ids A, B, A the index holds A at 0 and B at 1.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i])
            firstWithId.try_emplace(list[i]->Id, i);
    for (const auto& record : batch) {
        if (!record)
            continue;
        // list.size() is the index the record gets if it is appended. With 3 held elements, a new
        // Id is stored as 3 and pushed to index 3; a second record with that Id in the same batch
        // then finds 3, replaces the element and counts as replaced.
        auto [at, added] = firstWithId.try_emplace(record->Id, list.size());
        if (added) {
            list.push_back(record);
        } else {
            list[at->second] = record;
            replaced(record);
        }
    }
}

// Copies the pointers into a new list, so later in-place merges leave the message's own list alone
// while both share the records.
template <class T>
std::shared_ptr<std::vector<std::shared_ptr<T>>> ListOf(const std::vector<std::shared_ptr<T>>& records) {
    return std::make_shared<std::vector<std::shared_ptr<T>>>(records);
}

void ResetAll(const DataStore::MonsterList& monsters) {
    for (const auto& monster : monsters)
        if (monster)
            monster->ResetState();
}

}  // namespace

// The quest and item handlers dereference their lists unchecked, so both constructors start them
// as empty lists; monsters_ stays null until monsters arrive.
DataStore::DataStore(Net::SocketClient& socket)
    : socket_(&socket), items_(std::make_shared<ItemList>()), quests_(std::make_shared<QuestList>()) {}

DataStore::DataStore(Net::MessageHandler& dispatcher)
    : dispatcher_(&dispatcher),
      items_(std::make_shared<ItemList>()),
      quests_(std::make_shared<QuestList>()) {}

// T is deduced from the handler's parameter, so Init only names the handler. Null records stop
// here, which lets the handlers dereference their message without a check.
template <class T>
void DataStore::Listen(void (DataStore::*handler)(const std::shared_ptr<T>&)) {
    std::function<void(const std::shared_ptr<T>&)> call = [this, handler](const std::shared_ptr<T>& record) {
        if (!record) {
            Platform::Log::Warning("DataStore: no record delivered for {}", T::FullName);
            return;
        }
        (this->*handler)(record);
    };
    // Each constructor sets just one of socket_ and dispatcher_, so a null socket_ means the
    // dispatcher is there.
    if (socket_)
        socket_->On<T>(std::move(call));
    else
        dispatcher_->On<T>(std::move(call));
}

// Captures the event by reference, so the store must stay in place while the callback is
// registered. The record is passed on as it came, without the null check made in Listen.
template <class T>
void DataStore::Relay(RecordEvent<T>& event) {
    std::function<void(const std::shared_ptr<T>&)> call = [&event](const std::shared_ptr<T>& record) {
        event.Raise(record);
    };
    if (socket_)
        socket_->On<T>(std::move(call));
    else
        dispatcher_->On<T>(std::move(call));
}

void DataStore::Init() {
    Listen(&DataStore::HandlePlayerStateUpdate);
    Listen(&DataStore::HandleAuthResult);
    Listen(&DataStore::HandlePlayerData);
    Listen(&DataStore::HandleQuestData);
    Listen(&DataStore::HandleItemData);
    Listen(&DataStore::HandleUpdateItems);
    Listen(&DataStore::HandleUpdateAllItems);
    Listen(&DataStore::HandleMonsterData);
    Listen(&DataStore::HandleUpdateMonsters);
    Listen(&DataStore::HandleUpgradeMonsterResult);
    Listen(&DataStore::HandleFeatureData);
    Relay(OnGameError);
    Relay(OnGameNote);
    Listen(&DataStore::HandleSeasonPassData);
    Listen(&DataStore::HandleBattleData);
    Relay(OnBattleResult);
    Relay(OnPlayerLeftBattle);
    Relay(OnNpcDialog);
    Relay(OnSpawnPlayer);
    Relay(OnUpdateNpc);
    Relay(OnPlayerPos);
    Relay(OnForcePlayerPos);
    Relay(OnRemovePlayer);
    Relay(OnEnterRoomResponse);
    Relay(OnStartBattleResponse);
    Relay(OnChallengePlayer);
    Relay(OnChallengePlayerReply);
    Relay(OnUpdatePlayerStatus);
    Relay(OnChangeRoom);
    Relay(OnEncounterData);
    Relay(OnShopData);
}

std::shared_ptr<D::MonsterData> DataStore::GetMonster(const std::optional<std::string>& id) const {
    if (!monsters_ || monsters_->empty())
        return nullptr;
    for (const auto& monster : *monsters_)
        if (monster && monster->Id == id)
            return monster;
    // The result alone does not tell whether id was found; a caller that needs that exact monster
    // must compare the Id.
    return monsters_->front();
}

// The gain is measured against the held record, so this must happen before player_ is replaced.
// Going from 100 to 150 coins raises 50; going from 150 to 30 raises no coin event, and neither
// does the first player record.
void DataStore::MergePlayer(const std::shared_ptr<D::PlayerData>& player) {
    if (player_) {
        // Both counts come from the server; their difference can leave the 32-bit range.
        const std::int64_t gained =
            static_cast<std::int64_t>(player->Coins) - static_cast<std::int64_t>(player_->Coins);
        if (gained > 0) {
            // A rise from -2000000000 to 2000000000 is 4000000000, which is raised as 2147483647.
            constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
            OnCoinsAdded.Raise(static_cast<std::int32_t>(gained > most ? most : gained));
        }
    }
    // OnCoinsAdded has already run by now, so its subscribers still see the previous record in
    // Player(), while those of OnPlayerData see the new one.
    player_ = player;
    OnPlayerData.Raise(player);
}

void DataStore::MergeMonster(const std::shared_ptr<D::MonsterData>& monster) {
    // The reset comes before the monster enters the list, so no subscriber meets it there in its
    // earlier state.
    monster->ResetState();
    // A single monster may come before the first full state; it then starts the collection.
    if (!monsters_)
        monsters_ = std::make_shared<MonsterList>();
    ReplaceOrAppend(*monsters_, monster);
    OnMonster.Raise(monster);
}

void DataStore::HandlePlayerStateUpdate(const std::shared_ptr<D::PlayerStateUpdate>& message) {
    // Without a player record nothing is known about the player: the held record stays and no player
    // event is raised.
    if (message->Player)
        MergePlayer(message->Player);
    else
        Platform::Log::Warning("PlayerStateUpdate without a player; the held player is kept");

    // Everything below is replaced before the listener and the list events run, so they see one
    // consistent push. The player events raised above ran earlier and still saw the previous
    // lists. An empty list here does clear the held one, unlike in the update messages.
    monsters_ = ListOf(message->Mons);
    items_ = ListOf(message->Items);
    quests_ = ListOf(message->Quests);
    seasonPass_ = message->Pass;
    features_ = message->Features;
    ResetAll(*monsters_);

    if (DataStoreListener* listener = DataStoreListener::Installed())
        listener->OnPlayerQuestsData(*quests_);
    // Installed is asked again because the call above may have removed or replaced the listener.
    if (DataStoreListener* listener = DataStoreListener::Installed())
        listener->OnSeasonPassData(seasonPass_);

    // Locals keep the lists alive should a subscriber trigger a replacement.
    const auto monsters = monsters_;
    const auto items = items_;
    const auto questList = quests_;
    const auto pass = seasonPass_;
    OnMonsters.Raise(monsters);
    OnItems.Raise(items);
    OnQuests.Raise(questList);
    OnSeasonPass.Raise(pass);
}

void DataStore::HandleAuthResult(const std::shared_ptr<D::AuthResult>& message) {
    // Sets the player directly instead of through MergePlayer, so a login raises neither
    // OnCoinsAdded nor OnPlayerData. The coins of this record become the base for the next gain,
    // and a result without a player clears the held one.
    info_ = message->PlayerInfo;
    player_ = message->PlayerData;
    OnAuthResult.Raise(message);
}

void DataStore::HandlePlayerData(const std::shared_ptr<D::PlayerData>& message) {
    MergePlayer(message);
}

void DataStore::HandleQuestData(const std::shared_ptr<D::QuestData>& message) {
    ReplaceOrAppend(*quests_, message);
    if (DataStoreListener* listener = DataStoreListener::Installed())
        listener->OnQuestUpdate(message);
    OnQuest.Raise(message);
}

void DataStore::HandleItemData(const std::shared_ptr<D::ItemData>& message) {
    ReplaceOrAppend(*items_, message);
    OnItemAdded.Raise(message);
    OnItem.Raise(message);
}

void DataStore::HandleUpdateItems(const std::shared_ptr<D::UpdateItems>& message) {
    // An empty list is never written, so a message without items carries no change.
    if (message->Items.empty())
        return;
    // This reference keeps the list alive while OnItemAdded subscribers run, even if one of them
    // causes items_ to be replaced.
    const auto items = items_;
    ReplaceOrAppendAll(*items, message->Items, [this](const auto& item) { OnItemAdded.Raise(item); });
    OnItems.Raise(items);
}

void DataStore::HandleUpdateAllItems(const std::shared_ptr<D::UpdateAllItems>& message) {
    if (message->Items.empty())
        return;
    items_ = ListOf(message->Items);
    // Raise takes the pointer by reference; passing a local instead of items_ gives every
    // subscriber the same list even if one of them triggers a replacement.
    const auto items = items_;
    OnItems.Raise(items);
}

void DataStore::HandleMonsterData(const std::shared_ptr<D::MonsterData>& message) {
    MergeMonster(message);
}

void DataStore::HandleUpdateMonsters(const std::shared_ptr<D::UpdateMonsters>& message) {
    if (message->Mons.empty())
        return;
    // The message's monsters are the whole collection, so held monsters that it does not list are
    // dropped.
    monsters_ = ListOf(message->Mons);
    ResetAll(*monsters_);
    const auto monsters = monsters_;
    OnMonsters.Raise(monsters);
}

void DataStore::HandleUpgradeMonsterResult(const std::shared_ptr<D::UpgradeMonsterResult>& message) {
    // MergeMonster raises OnMonster before the items are replaced below, so its subscribers still
    // see the old items; those of OnUpgradeResult see both changes.
    if (message->Monster)
        MergeMonster(message->Monster);
    else
        Platform::Log::Warning("UpgradeMonsterResult without a monster; the monsters are kept");
    // The upgrade view reads the new items when the result arrives, so no items event is raised.
    items_ = ListOf(message->AllItems);
    OnUpgradeResult.Raise(message);
}

void DataStore::HandleFeatureData(const std::shared_ptr<D::FeatureData>& message) {
    // No event is raised, so readers must fetch the current record through Features().
    features_ = message;
}

void DataStore::HandleSeasonPassData(const std::shared_ptr<D::SeasonPassData>& message) {
    seasonPass_ = message;
    if (DataStoreListener* listener = DataStoreListener::Installed())
        listener->OnSeasonPassData(message);
    OnSeasonPass.Raise(message);
}

void DataStore::HandleBattleData(const std::shared_ptr<D::BattleData>& message) {
    battleData_ = message;
    OnBattleData.Raise(message);
}

}  // namespace Backend
