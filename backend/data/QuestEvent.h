/*
 * Groups the effects of a dialogue line in one record, each of which may stay at its default: a
 * null pointer, an empty list or a zero reward. The record has no IMessage base and no message
 * number, so it can't be passed where a message is expected, whereas its NpcData and QuestData
 * parts can.
 */
#pragma once
// Changes that a dialogue line applies; the dialogue box delivers the parts locally as if the server had sent
// them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/Wire.h"
#include "backend/data/ChangeRoom.h"
#include "backend/data/ItemData.h"
#include "backend/data/NpcData.h"
#include "backend/data/QuestData.h"

namespace Backend::Gloamkin::Data {

struct QuestEvent final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.QuestEvent";

    std::shared_ptr<Data::ItemData> UpdateItem;
    std::vector<std::shared_ptr<Data::NpcData>> UpdateNpcs;
    std::shared_ptr<Data::QuestData> StartQuest;
    std::vector<std::string> UpdateTeam;
    // The member has the same name as its type, so the Data:: qualifier is needed to keep the two
    // apart inside the struct.
    std::shared_ptr<Data::ChangeRoom> ChangeRoom;
    std::int32_t XpReward = 0;
    std::int32_t CoinsReward = 0;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &QuestEvent::UpdateItem, "UpdateItem"),
                          Common::Wire::Field(2, &QuestEvent::UpdateNpcs, "UpdateNpcs"),
                          Common::Wire::Field(3, &QuestEvent::StartQuest, "StartQuest"),
                          Common::Wire::Field(4, &QuestEvent::UpdateTeam, "UpdateTeam"),
                          Common::Wire::Field(5, &QuestEvent::ChangeRoom, "ChangeRoom"),
                          Common::Wire::Field(6, &QuestEvent::XpReward, "XpReward"),
                          Common::Wire::Field(7, &QuestEvent::CoinsReward, "CoinsReward")};
    }
};

}  // namespace Backend::Gloamkin::Data
