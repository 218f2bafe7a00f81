#pragma once
// The full battle snapshot, sent when the battle begins and after every round.
// A slot number indexes Slots; the records do not check slot numbers.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/BattleRound.h"
#include "backend/data/FighterData.h"
#include "backend/data/SlotData.h"

namespace Backend::Gloamkin::Data {

struct BattleData final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 901;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.BattleData";
    std::uint16_t MessageType() const override { return Type; }

    std::optional<std::string> Id;
    std::vector<std::shared_ptr<Data::FighterData>> Fighters;
    std::vector<std::shared_ptr<Data::SlotData>> Slots;
    // Its Number is 0 in the opening snapshot.
    std::shared_ptr<Data::BattleRound> Round;
    // 0 or less: the battle goes on; 1: team A won; 2: team B won.
    std::int32_t WinnerTeam = 0;

    // True while nobody has won (WinnerTeam 0 or less).
    bool IsOngoing() const { return WinnerTeam <= 0; }

    // The slot with that number; null (and a warning) when the server named one outside Slots.
    std::shared_ptr<Data::SlotData> GetSlot(std::int32_t slot) const;
    // The slot's position on its side, 0 or 1, also for a negative number.
    static std::int32_t SidePosition(std::int32_t slot) { return slot % 2 == 0 ? 0 : 1; }

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &BattleData::Id, "Id"),
                          Common::Wire::Field(2, &BattleData::Fighters, "Fighters"),
                          Common::Wire::Field(3, &BattleData::Slots, "Slots"),
                          Common::Wire::Field(4, &BattleData::Round, "Round"),
                          Common::Wire::Field(5, &BattleData::WinnerTeam, "WinnerTeam")};
    }
};

}  // namespace Backend::Gloamkin::Data
