#pragma once
// The answer chosen on the last dialogue page.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct SelectDialogOption final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 750;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.SelectDialogOption";
    std::uint16_t MessageType() const override { return Type; }

    std::optional<std::string> NpcId;
    // Position (from 0) in the last page's Options.
    std::int32_t Index = 0;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &SelectDialogOption::NpcId, "NpcId"),
                          Common::Wire::Field(2, &SelectDialogOption::Index, "Index")};
    }
};

}  // namespace Backend::Gloamkin::Data
