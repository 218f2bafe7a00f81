#pragma once
// The colour of each element where the battle shows one (an ability's effect display). The table is
// built on first use and never changes.
#include <map>

#include "backend/data/config/Enums.h"
#include "platform/ui/Color.h"

namespace Harrowlane::Core::Data {

class BattleUIData {
public:
    using Element = Backend::Gloamkin::Data::Element;

    static const std::map<Element, Platform::UI::Color>& elementColorMap();
    // A value outside the enumeration (a number from a newer server) gives white and a warning.
    static Platform::UI::Color GetElementColor(Element element);
};

}  // namespace Harrowlane::Core::Data
