#pragma once
// A swap happened: the leaving and entering monsters, with the entering one's hit points and stamina.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct SwapResult final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.SwapResult";

    std::optional<std::string> OutId;
    std::optional<std::string> InId;
    std::int32_t Hp = 0;
    std::int32_t Sp = 0;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &SwapResult::OutId, "OutId"),
                          Common::Wire::Field(2, &SwapResult::InId, "InId"),
                          Common::Wire::Field(3, &SwapResult::Hp, "Hp"),
                          Common::Wire::Field(4, &SwapResult::Sp, "Sp")};
    }
};

}  // namespace Backend::Gloamkin::Data
