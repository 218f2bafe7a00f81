/*
 * A plain wire record that AbilityResult carries in a list, one per entry.
 */
#pragma once
// Hit points one target took.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct AbilityDamage final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.AbilityDamage";

    // Zero and false are left out of the encoding, so these defaults must match them for an
    // omitted field to read back correctly.
    std::int32_t TargetSlot = 0;
    std::int32_t Dmg = 0;
    bool IsCrit = false;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &AbilityDamage::TargetSlot, "TargetSlot"),
                          Common::Wire::Field(2, &AbilityDamage::Dmg, "Dmg"),
                          Common::Wire::Field(3, &AbilityDamage::IsCrit, "IsCrit")};
    }
};

}  // namespace Backend::Gloamkin::Data
