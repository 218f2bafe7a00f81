/*
 * Gathers the player's progress, monsters, items, quests, pass and features in one message. The
 * single parts are pointers that start out null and the lists start out empty, so a reader has to
 * check Player, Pass and Features before use. Copying the message copies the pointers, and both
 * copies then refer to the same records.
 */
#pragma once
// The full player state. Field 3 is not used.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/FeatureData.h"
#include "backend/data/ItemData.h"
#include "backend/data/MonsterData.h"
#include "backend/data/PlayerData.h"
#include "backend/data/QuestData.h"
#include "backend/data/SeasonPassData.h"

namespace Backend::Gloamkin::Data {

struct PlayerStateUpdate final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 320;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.PlayerStateUpdate";
    std::uint16_t MessageType() const override { return Type; }

    std::shared_ptr<Data::PlayerData> Player;
    std::vector<std::shared_ptr<Data::MonsterData>> Mons;
    std::vector<std::shared_ptr<Data::ItemData>> Items;
    std::vector<std::shared_ptr<Data::QuestData>> Quests;
    std::shared_ptr<Data::SeasonPassData> Pass;
    std::shared_ptr<Data::FeatureData> Features;

    // Place and number part ways at the third entry: Items stands third but has number 4, so a
    // number can't be counted off from the order.
    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &PlayerStateUpdate::Player, "Player"),
                          Common::Wire::Field(2, &PlayerStateUpdate::Mons, "Mons"),
                          Common::Wire::Field(4, &PlayerStateUpdate::Items, "Items"),
                          Common::Wire::Field(5, &PlayerStateUpdate::Quests, "Quests"),
                          Common::Wire::Field(6, &PlayerStateUpdate::Pass, "Pass"),
                          Common::Wire::Field(7, &PlayerStateUpdate::Features, "Features")};
    }
};

}  // namespace Backend::Gloamkin::Data
