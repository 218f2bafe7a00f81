/*
 * Pairs an amount of shield points with an element. It is no IMessage and has no type number, so
 * it can only travel inside something else.
 */
#pragma once
// A shield.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/Wire.h"
#include "backend/data/config/Enums.h"

namespace Backend::Gloamkin::Data {

struct ShieldBuff final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.ShieldBuff";

    std::int32_t Points = 0;
    // None is the value until an element is set.
    Data::Element Element = Data::Element::None;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &ShieldBuff::Points, "Points"),
                          Common::Wire::Field(2, &ShieldBuff::Element, "Element")};
    }
};

}  // namespace Backend::Gloamkin::Data
