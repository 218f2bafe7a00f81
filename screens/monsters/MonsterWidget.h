#pragma once
// A monster's card on the monster screen: species, level, hit points, stamina and experience towards the
// next level, a highlight and, on the big squad cards, the replace and cancel buttons of a squad
// replacement.
//
// Init fills the card and routes a click on SelectButton to the callback with the card's monster (one
// handler, however often it is filled). A monster whose species the configuration lacks shows an empty
// name; a maximum of 0 fills its bar to 0. ShowButtons acts on big cards only: shown, the replace button
// and the cancel button each carry exactly one handler, those of an earlier showing removed; hiding
// touches no handler.
#include <functional>
#include <memory>
#include <string>

#include "backend/data/MonsterData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Harrowlane::Core::UI {

class MonsterWidget : public Platform::Component {
public:
    using MonsterPtr = std::shared_ptr<Backend::Gloamkin::Data::MonsterData>;
    std::string TypeName() const override { return "MonsterWidget"; }

    bool IsBigWidget = false;
    Platform::Ref<Platform::UI::Text> TitleText, LevelStat, HPTxt, SPTxt, XPTxt;
    Platform::Ref<Platform::UI::Button> SelectButton;
    Platform::Ref<Platform::GameObject> HighlightImage, ButtonsPanel;
    Platform::Ref<Platform::UI::Image> HPFillImg, SPFillImg, XPFillImg;
    MonsterPtr Monster;

    void Init(MonsterPtr monster, std::function<void(const MonsterPtr&)> onTargetSelected);
    void Highlight(bool isActive);
    void ShowButtons(bool isActive, std::function<void(const MonsterPtr&)> onReplace,
                     std::function<void()> onCancel);

    // Whether the replace and cancel buttons show (big cards only).
    bool ButtonsShown() const;

    // The bars of a card and of the detail page: "{0}/{1}" texts and fills for hit points and stamina,
    // and the experience gained in the current level against the level's span.
    struct Bars {
        Platform::UI::Text *hpText, *spText, *xpText;
        Platform::UI::Image *hpFill, *spFill, *xpFill;
    };
    static void FillBars(const Backend::Gloamkin::Data::MonsterData& monster, const Bars& bars);

private:
    Platform::Subscription select_, replace_, cancel_;
};

}  // namespace Harrowlane::Core::UI
