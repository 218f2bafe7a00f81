/*
 * Describes the freeze part of a Buff, which is just an element; the Buff around it holds the
 * first and last round.
 */
#pragma once
// A freeze.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/Wire.h"
#include "backend/data/config/Enums.h"

namespace Backend::Gloamkin::Data {

struct FreezeBuff final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.FreezeBuff";

    Data::Element Element = Data::Element::None;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &FreezeBuff::Element, "Element")};
    }
};

}  // namespace Backend::Gloamkin::Data
