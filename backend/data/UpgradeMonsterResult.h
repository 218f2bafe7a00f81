/*
 * Returns both sides of an upgrade in message 523, the monster as it now is and the items left, so
 * the receiver can refresh both from one message.
 */
#pragma once
// The answer to an upgrade: the upgraded monster and every item stack afterwards.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/ItemData.h"
#include "backend/data/MonsterData.h"

namespace Backend::Gloamkin::Data {

struct UpgradeMonsterResult final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 523;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.UpgradeMonsterResult";
    std::uint16_t MessageType() const override { return Type; }

    std::shared_ptr<Data::MonsterData> Monster;
    // This is the full list, not just the stacks spent, so a used-up stack shows by its absence.
    std::vector<std::shared_ptr<Data::ItemData>> AllItems;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &UpgradeMonsterResult::Monster, "Monster"),
                          Common::Wire::Field(2, &UpgradeMonsterResult::AllItems, "AllItems")};
    }
};

}  // namespace Backend::Gloamkin::Data
