#pragma once
// A map tile. Defined for the server; the client never exchanges it.
// Its field Type (the tile kind) takes the name that the message number constant has in the other
// records, so here the number is the constant MessageNumber.
#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Vec3Int.h"
#include "backend/common/Wire.h"
#include "backend/data/config/Enums.h"

namespace Backend::Gloamkin::Data {

// Kind of a map tile, stored in one byte.
enum class TileType : std::uint8_t { Free = 0, Blocked = 1, Water = 2, Grass = 3 };

struct LevelTile final : Common::Data::IMessage {
    static constexpr std::uint16_t MessageNumber = 800;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.LevelTile";
    std::uint16_t MessageType() const override { return MessageNumber; }

    Common::Data::Vec3Int Pos;
    TileType Type = TileType::Free;
    // Encounter zone of the tile (ZoneConf::Id).
    std::uint16_t ZoneId = 0;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &LevelTile::Pos, "Pos"),
                          Common::Wire::Field(2, &LevelTile::Type, "Type"),
                          Common::Wire::Field(3, &LevelTile::ZoneId, "ZoneId")};
    }
};

}  // namespace Backend::Gloamkin::Data

namespace Backend::Common {
template <>
struct EnumNames<Gloamkin::Data::TileType> {
    static constexpr std::array<EnumEntry, 4> Names{
        {{0, "Free"}, {1, "Blocked"}, {2, "Water"}, {3, "Grass"}}};
};
}  // namespace Backend::Common
