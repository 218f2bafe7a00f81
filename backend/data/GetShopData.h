#pragma once
// Asks for the contents of a shop; the answer is ShopData.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"

namespace Backend::Gloamkin::Data {

struct GetShopData final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 1110;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.GetShopData";
    std::uint16_t MessageType() const override { return Type; }

    std::optional<std::string> ShopId;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &GetShopData::ShopId, "ShopId")};
    }
};

}  // namespace Backend::Gloamkin::Data
