#pragma once
// One page of dialogue: the lines and the answer options, both in the order shown.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/DialogLine.h"

namespace Backend::Gloamkin::Data {

struct NpcDialog final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 730;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.NpcDialog";
    std::uint16_t MessageType() const override { return Type; }

    std::optional<std::string> NpcId;
    std::vector<std::shared_ptr<Data::DialogLine>> Lines;
    // A page without options carries none.
    std::vector<std::string> Options;

    NpcDialog() = default;
    explicit NpcDialog(std::string npcId) : NpcId(std::move(npcId)) {}

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &NpcDialog::NpcId, "NpcId"),
                          Common::Wire::Field(2, &NpcDialog::Lines, "Lines"),
                          Common::Wire::Field(3, &NpcDialog::Options, "Options")};
    }
};

}  // namespace Backend::Gloamkin::Data
