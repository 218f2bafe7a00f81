/*
 * Describes one item as plain data, together with the table that ties its document names to its
 * fields. Conf::GetItem finds an entry by Id.
 */
#pragma once
// An item definition.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "backend/data/config/Enums.h"
#include "backend/data/config/JsonMember.h"

namespace Backend::Gloamkin::Data::Config {

struct ItemConf {
    std::int32_t Id = 0;
    // Optional, so a missing name can be told apart from an empty one.
    std::optional<std::string> Name;
    // The member hides the type of the same name inside this struct, hence the Data:: prefix.
    Data::ItemType ItemType = Data::ItemType::Cosmetic;
    Data::Rarity Rarity = Data::Rarity::Common;
    bool IsNft = false;
    std::int32_t MaxStack = 0;
    bool IsConvertable = false;

    static constexpr auto Members() {
        // A new field also needs a row here, or the reader will not fill it.
        return std::tuple{Json::Member("Id", &ItemConf::Id),
                          Json::Member("Name", &ItemConf::Name),
                          Json::Member("ItemType", &ItemConf::ItemType),
                          Json::Member("Rarity", &ItemConf::Rarity),
                          Json::Member("IsNft", &ItemConf::IsNft),
                          Json::Member("MaxStack", &ItemConf::MaxStack),
                          Json::Member("IsConvertable", &ItemConf::IsConvertable)};
    }
};

}  // namespace Backend::Gloamkin::Data::Config
