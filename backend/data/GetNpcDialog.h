#pragma once
// Sent when the player starts talking to a character.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct GetNpcDialog final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 720;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.GetNpcDialog";
    std::uint16_t MessageType() const override { return Type; }

    std::optional<std::string> NpcId;
    // The client always sends true.
    bool HasStarted = false;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &GetNpcDialog::NpcId, "NpcId"),
                          Common::Wire::Field(2, &GetNpcDialog::HasStarted, "HasStarted")};
    }
};

}  // namespace Backend::Gloamkin::Data
