#pragma once
// One line of a dialogue page, with tags for the dialogue box and the events it applies when shown.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/QuestEvent.h"

namespace Backend::Gloamkin::Data {

struct DialogLine final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 740;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.DialogLine";
    std::uint16_t MessageType() const override { return Type; }

    std::optional<std::string> Text;
    std::vector<std::string> Tags;
    std::vector<std::shared_ptr<Data::QuestEvent>> Events;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &DialogLine::Text, "Text"),
                          Common::Wire::Field(2, &DialogLine::Tags, "Tags"),
                          Common::Wire::Field(3, &DialogLine::Events, "Events")};
    }
};

}  // namespace Backend::Gloamkin::Data
