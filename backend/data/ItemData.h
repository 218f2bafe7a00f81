#pragma once
// One stack of an item that the player owns.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "backend/common/DateTime.h"
#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/config/ConfigCache.h"

namespace Backend::Gloamkin::Data::Config {
struct ItemConf;
}  // namespace Backend::Gloamkin::Data::Config

namespace Backend::Gloamkin::Data {

struct ItemData final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 600;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.ItemData";
    std::uint16_t MessageType() const override { return Type; }

    // The stack's identifier; battle item actions name the stack by it.
    std::optional<std::string> Id;
    // The item definition number (ItemConf::Id).
    std::int32_t ItemId = 0;
    std::int32_t Amount = 0;
    // 0 or less: the stack has no serial number.
    std::int32_t SerialNumber = 0;
    Common::DateTime Created;

    // The item definition, resolved on first use and kept; null when no definition has this number.
    std::shared_ptr<const Data::Config::ItemConf> Config() const;
    // A copy with every field and the kept definition.
    std::shared_ptr<ItemData> Clone() const { return std::make_shared<ItemData>(*this); }

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &ItemData::Id, "Id"),
                          Common::Wire::Field(2, &ItemData::ItemId, "ItemId"),
                          Common::Wire::Field(3, &ItemData::Amount, "Amount"),
                          Common::Wire::Field(4, &ItemData::SerialNumber, "SerialNumber"),
                          Common::Wire::Field(5, &ItemData::Created, "Created")};
    }

private:
    Config::ConfigCache<Config::ItemConf> config_;
};

}  // namespace Backend::Gloamkin::Data
