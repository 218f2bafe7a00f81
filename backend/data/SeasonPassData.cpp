/*
 * Works out the tier, the tiers left and the season definition from Xp and SeasonId, so none of
 * these is a wire field that could disagree with them.
 */
#include "backend/data/SeasonPassData.h"

#include <limits>

#include "backend/data/config/Conf.h"
#include "backend/data/config/SeasonConf.h"

namespace Backend::Gloamkin::Data {

std::int32_t SeasonPassData::Tier() const {
    return Data::Config::Conf::TierLevel(Xp);
}

// Both ends count: with Xp 1500 the tier is 3, so toTier 5 gives 5 - 3 + 1 = 3 and toTier 2 gives
// 0.
std::int32_t SeasonPassData::RemainingTiers(std::int32_t toTier) const {
    // In 64 bits: a far target or a negative tier must not overflow.
    const std::int64_t remaining = static_cast<std::int64_t>(toTier) - Tier() + 1;
    if (remaining <= 0)
        return 0;
    constexpr std::int64_t max = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(remaining > max ? max : remaining);
}

std::shared_ptr<const Config::SeasonConf> SeasonPassData::Config() const {
    return config_.Get([this](const Config::Conf& conf) { return conf.GetSeason(SeasonId); });
}

}  // namespace Backend::Gloamkin::Data
