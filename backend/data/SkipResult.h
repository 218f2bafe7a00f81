#pragma once
// The slot rested: the monster's hit points and stamina after the rest.
#include <cstdint>
#include <string_view>
#include <tuple>

#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct SkipResult final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.SkipResult";

    std::int32_t Hp = 0;
    std::int32_t Sp = 0;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &SkipResult::Hp, "Hp"),
                          Common::Wire::Field(2, &SkipResult::Sp, "Sp")};
    }
};

}  // namespace Backend::Gloamkin::Data
