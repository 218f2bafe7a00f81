#pragma once
// A wild encounter placed in the room; the world shows the model of the first monster.
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Vec3.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct EncounterData final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 280;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.EncounterData";
    std::uint16_t MessageType() const override { return Type; }

    // Species numbers.
    std::vector<std::int32_t> MonsterIds;
    Common::Data::Vec3 Pos;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &EncounterData::MonsterIds, "MonsterIds"),
                          Common::Wire::Field(2, &EncounterData::Pos, "Pos")};
    }
};

}  // namespace Backend::Gloamkin::Data
