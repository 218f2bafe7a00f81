/*
 * Wraps a PlayerPos in a message type of its own, so that an imposed position can be told apart
 * from other uses of the same record.
 */
#pragma once
// A position that the server imposes on the local avatar.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/PlayerPos.h"

namespace Backend::Gloamkin::Data {

struct ForcePlayerPos final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 201;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.ForcePlayerPos";
    std::uint16_t MessageType() const override { return Type; }

    // Null until set, so check it before use.
    std::shared_ptr<Data::PlayerPos> Pos;

    static constexpr auto Fields() { return std::tuple{Common::Wire::Field(1, &ForcePlayerPos::Pos, "Pos")}; }
};

}  // namespace Backend::Gloamkin::Data
