/*
 * Carries the character's data as message 260, either filled field by field or built in one step
 * around an existing NpcData.
 */
#pragma once
// A non-player character changed; the dialogue box also raises it locally.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/NpcData.h"

namespace Backend::Gloamkin::Data {

struct UpdateNpc final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 260;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.UpdateNpc";
    std::uint16_t MessageType() const override { return Type; }

    std::shared_ptr<Data::NpcData> Npc;

    // Declaring the other constructor removes the implicit default one, so it is asked for here.
    UpdateNpc() = default;
    // Explicit, so a bare NpcData pointer does not turn into a message unnoticed.
    explicit UpdateNpc(std::shared_ptr<Data::NpcData> npc) : Npc(std::move(npc)) {}

    static constexpr auto Fields() { return std::tuple{Common::Wire::Field(1, &UpdateNpc::Npc, "Npc")}; }
};

}  // namespace Backend::Gloamkin::Data
