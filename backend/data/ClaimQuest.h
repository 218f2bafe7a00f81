#pragma once
// Claims the rewards of a finished quest.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct ClaimQuest final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 1210;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.ClaimQuest";
    std::uint16_t MessageType() const override { return Type; }

    // The QuestData::Id of the quest.
    std::optional<std::string> QuestId;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &ClaimQuest::QuestId, "QuestId")};
    }
};

}  // namespace Backend::Gloamkin::Data
