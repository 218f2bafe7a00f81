#pragma once
// The server has started a battle; the battle scene then joins it.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/BattleInfo.h"

namespace Backend::Gloamkin::Data {

struct StartBattleResponse final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 904;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.StartBattleResponse";
    std::uint16_t MessageType() const override { return Type; }

    std::shared_ptr<Data::BattleInfo> Battle;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &StartBattleResponse::Battle, "Battle")};
    }
};

}  // namespace Backend::Gloamkin::Data
