/*
 * Describes the damage part of a Buff: amount, element, level and reaction. The rounds it covers
 * are kept in the Buff that holds it, not here.
 */
#pragma once
// Damage over time.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/Wire.h"
#include "backend/data/config/Enums.h"

namespace Backend::Gloamkin::Data {

struct DamageBuff final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.DamageBuff";

    std::int32_t Dmg = 0;
    // The Data:: prefix is needed because the member has the same name as its type.
    Data::Element Element = Data::Element::None;
    bool IsAod = false;
    std::int32_t Level = 0;
    // Unset when no reaction is named, which differs from an empty name.
    std::optional<std::string> Reaction;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &DamageBuff::Dmg, "Dmg"),
                          Common::Wire::Field(2, &DamageBuff::Element, "Element"),
                          Common::Wire::Field(3, &DamageBuff::IsAod, "IsAod"),
                          Common::Wire::Field(4, &DamageBuff::Level, "Level"),
                          Common::Wire::Field(5, &DamageBuff::Reaction, "Reaction")};
    }
};

}  // namespace Backend::Gloamkin::Data
