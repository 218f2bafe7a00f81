#pragma once
// A monster's potential on the detail page: one dot per rank (lit up to the monster's rank), the level,
// optionally the bars of a card, and ATK, DEF and EM.
#include <string>
#include <vector>

#include "backend/data/MonsterData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Harrowlane::Core::UI {

class PotentialWidget : public Platform::Component {
public:
    std::string TypeName() const override { return "PotentialWidget"; }

    struct StatsWidget {
        Platform::Ref<Platform::UI::Text> StatName, StatValue, StatChange;
    };

    Platform::Ref<Platform::UI::Text> LevelTxt;
    Platform::UI::Color On = Platform::UI::Colors::White, Off = Platform::UI::Colors::White;
    // Empty: every active image under the widget becomes a dot on the first Show.
    std::vector<Platform::Ref<Platform::UI::Image>> Dots;
    bool containsStatBars = false;
    Platform::Ref<Platform::UI::Text> HPTxt, SPTxt, XPTxt;
    Platform::Ref<Platform::UI::Image> HPFillImg, SPFillImg, XPFillImg;
    // ATK, DEF and EM, in that order.
    std::vector<StatsWidget> StatWidgets;

    void Show(const Backend::Gloamkin::Data::MonsterData& monster);
};

}  // namespace Harrowlane::Core::UI
