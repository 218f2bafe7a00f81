/*
 * Holds the player's features as a list and answers whether one is in it. A feature that is not
 * listed is off, so an empty list means that none is on. The enum's names are registered
 * separately at the end.
 */
#pragma once
// The feature flags switched on for the player.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/IMessage.h"
#include "backend/common/Wire.h"
#include "backend/data/config/Enums.h"

namespace Backend::Gloamkin::Data {

// Features that the server switches on per player.
enum class Feature : std::int32_t { DailyQuests = 0 };

struct FeatureData final : Common::Data::IMessage {
    static constexpr std::uint16_t Type = 1300;
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.FeatureData";
    std::uint16_t MessageType() const override { return Type; }

    std::vector<Feature> Features;

    // Searches the list from the start; duplicates do no harm.
    bool Has(Feature feature) const {
        return std::find(Features.begin(), Features.end(), feature) != Features.end();
    }

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &FeatureData::Features, "Features")};
    }
};

}  // namespace Backend::Gloamkin::Data

namespace Backend::Common {
template <>
struct EnumNames<Gloamkin::Data::Feature> {
    // A new Feature needs its own row here, with the same number as in the enum, and a larger
    // array size.
    static constexpr std::array<EnumEntry, 1> Names{{{0, "DailyQuests"}}};
};
}  // namespace Backend::Common
