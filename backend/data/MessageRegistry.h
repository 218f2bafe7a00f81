#pragma once
// Every message record by number: which ones the client sends, which it handles and which travel only
// inside others; their JSON form for developer tools; and one call that registers every record that
// travels alone with a dispatcher. The records know nothing of the wire: the dispatcher comes in as any
// type with the dispatcher's On<T>, and the codec of a number is Net::CodecOf (backend/net/RecordCodecs.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "backend/common/GameError.h"
#include "backend/common/GameNote.h"
#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/AuthRequest.h"
#include "backend/data/AuthResult.h"
#include "backend/data/BaseAction.h"
#include "backend/data/BattleData.h"
#include "backend/data/BattleInfo.h"
#include "backend/data/BattleResult.h"
#include "backend/data/BattleRound.h"
#include "backend/data/BuySeasonPremium.h"
#include "backend/data/BuySeasonTiers.h"
#include "backend/data/BuyShopItem.h"
#include "backend/data/ChallengePlayer.h"
#include "backend/data/ChallengePlayerReply.h"
#include "backend/data/ChangeRoom.h"
#include "backend/data/ClaimAllSeasonRewards.h"
#include "backend/data/ClaimQuest.h"
#include "backend/data/ClaimSeasonReward.h"
#include "backend/data/DialogLine.h"
#include "backend/data/EncounterData.h"
#include "backend/data/EnterRoomRequest.h"
#include "backend/data/EnterRoomResponse.h"
#include "backend/data/FeatureData.h"
#include "backend/data/FighterData.h"
#include "backend/data/ForcePlayerPos.h"
#include "backend/data/GetNpcDialog.h"
#include "backend/data/GetShopData.h"
#include "backend/data/ItemData.h"
#include "backend/data/JoinBattleRequest.h"
#include "backend/data/LeaveBattleRequest.h"
#include "backend/data/LevelTile.h"
#include "backend/data/MonsterData.h"
#include "backend/data/MoveTeamMember.h"
#include "backend/data/NpcData.h"
#include "backend/data/NpcDialog.h"
#include "backend/data/PlayerData.h"
#include "backend/data/PlayerInfo.h"
#include "backend/data/PlayerLeftBattle.h"
#include "backend/data/PlayerPos.h"
#include "backend/data/PlayerStateUpdate.h"
#include "backend/data/QuestData.h"
#include "backend/data/RemovePlayer.h"
#include "backend/data/ReplaceSquadMember.h"
#include "backend/data/RespawnPlayer.h"
#include "backend/data/SeasonPassData.h"
#include "backend/data/SelectDialogOption.h"
#include "backend/data/ShopData.h"
#include "backend/data/ShopItemData.h"
#include "backend/data/SpawnPlayer.h"
#include "backend/data/StartBattleResponse.h"
#include "backend/data/UpdateAllItems.h"
#include "backend/data/UpdateItems.h"
#include "backend/data/UpdateMonsters.h"
#include "backend/data/UpdateNpc.h"
#include "backend/data/UpdatePlayerStatus.h"
#include "backend/data/UpgradeAbilityLevel.h"
#include "backend/data/UpgradeMonsterLevel.h"
#include "backend/data/UpgradeMonsterRank.h"
#include "backend/data/UpgradeMonsterResult.h"
#include "backend/data/UseItem.h"

namespace Backend::Gloamkin::Data {

// Every record class with a message number, in ascending number. The vectors' numbers 500 and 510 belong
// to MonsterData and MoveTeamMember here: the vectors never travel alone.
using MessageRecords =
    std::tuple<AuthRequest, AuthResult, PlayerPos, ForcePlayerPos, EnterRoomRequest, EnterRoomResponse,
               SpawnPlayer, RemovePlayer, UpdatePlayerStatus, UpdateNpc, ChangeRoom, EncounterData,
               PlayerInfo, PlayerData, PlayerStateUpdate, UpdateMonsters, RespawnPlayer,
               Common::Data::GameError, Common::Data::GameNote, MonsterData, MoveTeamMember,
               ReplaceSquadMember, UpgradeMonsterRank, UpgradeMonsterLevel, UpgradeAbilityLevel,
               UpgradeMonsterResult, ItemData, UseItem, UpdateItems, UpdateAllItems, NpcData, GetNpcDialog,
               NpcDialog, DialogLine, SelectDialogOption, LevelTile, BattleInfo, BattleData, FighterData,
               StartBattleResponse, JoinBattleRequest, LeaveBattleRequest, BattleRound, BattleResult,
               ChallengePlayer, ChallengePlayerReply, PlayerLeftBattle, BaseAction, SeasonPassData,
               ClaimSeasonReward, ClaimAllSeasonRewards, BuySeasonPremium, BuySeasonTiers, ShopData,
               ShopItemData, GetShopData, BuyShopItem, QuestData, ClaimQuest, FeatureData>;

// The message number as a constant: records whose own member is called `Type` keep it as MessageNumber.
template <class T>
constexpr std::uint16_t MessageNumberOf() {
    if constexpr (requires { T::MessageNumber; })
        return T::MessageNumber;
    else
        return T::Type;
}

// Takes one handler per record class, as the dispatcher's On<T> does.
template <class H>
concept MessageSink = requires(H& sink,
                               std::function<void(const std::shared_ptr<Common::Data::GameNote>&)> handler) {
    sink.template On<Common::Data::GameNote>(std::move(handler));
};

// What the client does with a record class.
struct MessageInfo {
    std::uint16_t Number = 0;
    std::string_view Name;      // "PlayerPos"
    std::string_view FullName;  // "Backend.Gloamkin.Data.PlayerPos"
    bool Sent = false;          // the client sends it
    bool Handled = false;       // the client handles it when it arrives
    // Travels only inside other records, or not at all.
    bool Nested() const { return !Sent && !Handled; }

    // A freshly constructed record of the class.
    std::shared_ptr<Common::Data::IMessage> (*Create)() = nullptr;
    // The record as one JSON object, members by field name in field order; absent members are left out,
    // enumerations are named, date-times are ISO 8601 text, non-finite floats "NaN", "Infinity",
    // "-Infinity". Empty text when the record is not of this class.
    std::string (*ToJson)(const Common::Data::IMessage& record) = nullptr;
    // The reverse: a JSON object whose members are field names (each optional). Null with the reason in
    // `error` for malformed JSON, an unknown member or a value of the wrong kind or range.
    std::shared_ptr<Common::Data::IMessage> (*FromJson)(std::string_view json, std::string& error) = nullptr;
};

class MessageRegistry {
public:
    using Callback = std::function<void(const std::shared_ptr<Common::Data::IMessage>&)>;

    // All sixty, in ascending number.
    static std::span<const MessageInfo> Messages();
    static const MessageInfo* Find(std::uint16_t number);
    // By short or full name, exactly.
    static const MessageInfo* Find(std::string_view name);

    // Calls f.template operator()<T>(info) for every record class, in ascending number.
    template <class F>
    static void ForEach(F&& f) {
        [&]<class... T>(std::type_identity<std::tuple<T...>>) {
            (f.template operator()<T>(*Find(MessageNumberOf<T>())), ...);
        }(std::type_identity<MessageRecords>{});
    }

    // Registers every record class that travels alone (sent or handled; never the nested ones) with
    // `handler` (a Net::MessageHandler), each delivering its decoded record to `onMessage`.
    template <MessageSink Handler>
    static void RegisterAll(Handler& handler, Callback onMessage) {
        auto shared = std::make_shared<Callback>(std::move(onMessage));
        ForEach([&]<class T>(const MessageInfo& info) {
            if (info.Nested())
                return;
            handler.template On<T>([shared](const std::shared_ptr<T>& record) {
                if (*shared)
                    (*shared)(record);
            });
        });
    }
};

// The same as MessageRegistry::RegisterAll.
template <MessageSink Handler>
void RegisterAll(Handler& handler, MessageRegistry::Callback onMessage) {
    MessageRegistry::RegisterAll(handler, std::move(onMessage));
}

// Calls f(name, number, member) for every field of a record, in field order.
template <Common::Wire::Record R, class F>
void ForEachField(R& record, F&& f) {
    std::apply([&](const auto&... field) { (f(field.Name, field.Number, record.*(field.Pointer)), ...); },
               R::Fields());
}
template <Common::Wire::Record R, class F>
void ForEachField(const R& record, F&& f) {
    std::apply([&](const auto&... field) { (f(field.Name, field.Number, record.*(field.Pointer)), ...); },
               R::Fields());
}

}  // namespace Backend::Gloamkin::Data
