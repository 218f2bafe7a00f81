#pragma once
// The colour of each rarity (inventory and season pass). The table is built on first use and never
// changes.
#include <map>

#include "backend/data/config/Enums.h"
#include "platform/ui/Color.h"

namespace Harrowlane::Core::Data {

class RarityColorData {
public:
    using Rarity = Backend::Gloamkin::Data::Rarity;

    static const std::map<Rarity, Platform::UI::Color>& rarityColorMap();
    // A value outside the enumeration (a number from a newer server) gives white and a warning.
    static Platform::UI::Color GetRarityColor(Rarity rarity);
};

}  // namespace Harrowlane::Core::Data
