#pragma once
// The battle that the server has started, nested in StartBattleResponse.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct BattleInfo final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 900;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.BattleInfo";
    std::uint16_t MessageType() const override { return Type; }

    std::optional<std::string> Id;
    // Player ids of the fighters; 0 for the wild side.
    std::vector<std::int32_t> FighterIds;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &BattleInfo::Id, "Id"),
                          Common::Wire::Field(2, &BattleInfo::FighterIds, "FighterIds")};
    }
};

}  // namespace Backend::Gloamkin::Data
