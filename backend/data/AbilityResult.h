/*
 * A plain wire record that groups the per-target damages of one ability use with its cost, encoded
 * and decoded through its Fields() table.
 */
#pragma once
// An ability was used: its damages and the stamina the acting monster spent.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/Wire.h"
#include "backend/data/AbilityDamage.h"

namespace Backend::Gloamkin::Data {

struct AbilityResult final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.AbilityResult";

    std::optional<std::string> AbilityId;
    // Each element is written as its own field 2, so three targets give three entries; shared
    // pointers are the form the field tables expect for records in lists.
    std::vector<std::shared_ptr<Data::AbilityDamage>> Damages;
    std::int32_t SpUsed = 0;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &AbilityResult::AbilityId, "AbilityId"),
                          Common::Wire::Field(2, &AbilityResult::Damages, "Damages"),
                          Common::Wire::Field(3, &AbilityResult::SpUsed, "SpUsed")};
    }
};

}  // namespace Backend::Gloamkin::Data
