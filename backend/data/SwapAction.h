#pragma once
// Swap the acting slot's monster with a reserve monster.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct SwapAction final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.SwapAction";

    // The reserve monster that comes in.
    std::optional<std::string> MonsterId;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &SwapAction::MonsterId, "MonsterId")};
    }
};

}  // namespace Backend::Gloamkin::Data
