/*
 * Sends all the player's monsters as message 321, so the receiver can replace its collection
 * instead of merging changes.
 */
#pragma once
// The whole monster collection again.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/MonsterData.h"

namespace Backend::Gloamkin::Data {

struct UpdateMonsters final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 321;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.UpdateMonsters";
    std::uint16_t MessageType() const override { return Type; }

    // A monster missing from this list is no longer in the collection. Entries are pointers and
    // can be null.
    std::vector<std::shared_ptr<Data::MonsterData>> Mons;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &UpdateMonsters::Mons, "Mons")};
    }
};

}  // namespace Backend::Gloamkin::Data
