/*
 * Groups what was chosen in a round with what came of it. Actions and Results are separate lists,
 * and a result refers to its slot, not to an action's index. A default record, with Number 0 and
 * both lists empty, fits a battle in which no round has been played.
 */
#pragma once
// One resolved round: its actions and the results in playback order.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/BaseAction.h"
#include "backend/data/BaseResult.h"

namespace Backend::Gloamkin::Data {

struct BattleRound final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 907;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.BattleRound";
    std::uint16_t MessageType() const override { return Type; }

    // 0 before the first round.
    std::int32_t Number = 0;
    std::vector<std::shared_ptr<Data::BaseAction>> Actions;
    // The order is the playback order, so sorting or merging entries would change what is shown.
    std::vector<std::shared_ptr<Data::BaseResult>> Results;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &BattleRound::Number, "Number"),
                          Common::Wire::Field(2, &BattleRound::Actions, "Actions"),
                          Common::Wire::Field(3, &BattleRound::Results, "Results")};
    }
};

}  // namespace Backend::Gloamkin::Data
