/*
 * Looks a rarity up in a fixed colour table, with white and a logged warning when there is no
 * entry.
 */
#include "shell/data/RarityColorData.h"

#include "platform/engine/Log.h"

namespace Harrowlane::Core::Data {

const std::map<RarityColorData::Rarity, Platform::UI::Color>& RarityColorData::rarityColorMap() {
    // Each channel is the hex byte divided by 255: for Rare, 0x99 is 153, and 153 / 255 = 0.6.
    static const std::map<Rarity, Platform::UI::Color> map = {
        {Rarity::Common, {1.0f, 1.0f, 1.0f, 1.0f}},     // FFFFFF
        {Rarity::Rare, {0.0f, 0.6f, 1.0f, 1.0f}},       // 0099FF
        {Rarity::Epic, {0.8f, 0.0f, 1.0f, 1.0f}},       // CC00FF
        {Rarity::Legendary, {1.0f, 0.4f, 0.0f, 1.0f}},  // FF6600
        {Rarity::Special, {1.0f, 0.0f, 0.0f, 1.0f}},    // FF0000
    };
    return map;
}

Platform::UI::Color RarityColorData::GetRarityColor(Rarity rarity) {
    const auto& map = rarityColorMap();
    // find leaves the shared table untouched and lets a miss reach the fallback instead of
    // throwing as at() would.
    if (auto it = map.find(rarity); it != map.end())
        return it->second;
    Platform::Log::Warning("No colour for rarity {}", static_cast<int>(rarity));
    return Platform::UI::Colors::White;
}

}  // namespace Harrowlane::Core::Data
