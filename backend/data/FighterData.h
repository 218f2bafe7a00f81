/*
 * Describes one participant of a battle with its monsters, items and team. The order of Monsters
 * carries meaning, so sorting the list would change which ones count as active.
 */
#pragma once
// One side's participant; Id 0 is the wild side.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/ItemData.h"
#include "backend/data/SlotData.h"

namespace Backend::Gloamkin::Data {

struct FighterData final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 902;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.FighterData";
    std::uint16_t MessageType() const override { return Type; }

    // The default 0 is also the id of the wild side, so a record whose Id was not filled in looks
    // like a wild one.
    std::int32_t Id = 0;
    // The two active monsters first, the reserve after them.
    std::vector<std::shared_ptr<Data::SlotData>> Monsters;
    std::vector<std::int32_t> ControlSlots;
    std::vector<std::shared_ptr<Data::ItemData>> Items;
    // Ties the fighter to BattleData::WinnerTeam: with true, a WinnerTeam of 1 is this side's win;
    // with false, 2 is.
    bool IsTeamA = false;
    std::optional<std::string> Name;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &FighterData::Id, "Id"),
                          Common::Wire::Field(2, &FighterData::Monsters, "Monsters"),
                          Common::Wire::Field(3, &FighterData::ControlSlots, "ControlSlots"),
                          Common::Wire::Field(4, &FighterData::Items, "Items"),
                          Common::Wire::Field(5, &FighterData::IsTeamA, "IsTeamA"),
                          Common::Wire::Field(6, &FighterData::Name, "Name")};
    }
};

}  // namespace Backend::Gloamkin::Data
