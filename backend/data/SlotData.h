#pragma once
// One monster's place in a battle, with the statistics the server computed.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "backend/common/Wire.h"
#include "backend/data/Buff.h"
#include "backend/data/MonsterData.h"
#include "backend/data/config/Enums.h"

namespace Backend::Gloamkin::Data {

struct SlotData final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.SlotData";

    std::shared_ptr<Data::MonsterData> Monster;
    Data::Element LastElement = Data::Element::None;
    std::vector<std::shared_ptr<Data::Buff>> Buffs;

    SlotData() = default;
    // The server's way to place a monster: no element applied yet and no buffs.
    explicit SlotData(std::shared_ptr<Data::MonsterData> monster) : Monster(std::move(monster)) {}

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &SlotData::Monster, "Monster"),
                          Common::Wire::Field(2, &SlotData::LastElement, "LastElement"),
                          Common::Wire::Field(3, &SlotData::Buffs, "Buffs")};
    }
};

}  // namespace Backend::Gloamkin::Data
