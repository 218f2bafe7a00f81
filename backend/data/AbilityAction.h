#pragma once
// Use an ability on target slots.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/Wire.h"
#include "backend/data/config/ConfigCache.h"

namespace Backend::Gloamkin::Data::Config {
struct AbilityConf;
}  // namespace Backend::Gloamkin::Data::Config

namespace Backend::Gloamkin::Data {

struct AbilityAction final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.AbilityAction";

    // The ability definition id (AbilityConf::Id).
    std::optional<std::string> AbilityId;
    std::vector<std::int32_t> TargetSlots;

    // The ability definition, resolved on first use and kept; the first configured ability when no ability
    // has this id, null when none is configured.
    std::shared_ptr<const Data::Config::AbilityConf> Config() const;

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &AbilityAction::AbilityId, "AbilityId"),
                          Common::Wire::Field(2, &AbilityAction::TargetSlots, "TargetSlots")};
    }

private:
    Config::ConfigCache<Config::AbilityConf> config_;
};

}  // namespace Backend::Gloamkin::Data
