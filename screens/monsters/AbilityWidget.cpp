/*
 * Fills the card from an ability and its configuration and passes clicks to the callback of the
 * latest Init. Missing data falls back to an empty name and zeros, so a reused card keeps no text
 * of its former ability.
 */
#include "screens/monsters/AbilityWidget.h"

#include <utility>

#include "screens/monsters/MonsterTexts.h"
#include "shell/ui/NumberText.h"
#include "shell/ui/UIUtils.h"

namespace Harrowlane::Core::UI {

void AbilityWidget::Init(std::shared_ptr<Backend::Gloamkin::Data::AbilityData> ability, bool isHighlight,
                         std::function<void(const std::string&)> onSelected) {
    data = std::move(ability);
    onSelected_ = std::move(onSelected);
    // The handler reads onSelected_ and data at click time, so one subscription serves later fills
    // too. Without a button bound_ stays false and the next Init tries again.
    if (!bound_)
        if (Platform::UI::Button* button = Button.Get()) {
            bound_ = true;
            click_ = button->onClick.Subscribe([this] {
                if (onSelected_ && data)
                    onSelected_(data->Id.value_or(""));
            });
        }
    if (Platform::GameObject* h = Highlight.Get())
        h->SetActive(isHighlight);
    if (Platform::GameObject* o = Overlay.Get())
        o->SetActive(isHighlight);
    // Null without an ability or its definition; the card then reads "0 STP" and has no title.
    const auto def = data ? data->Config() : nullptr;
    if (auto* t = Title.Get())
        t->SetText(def && def->Name ? *def->Name : std::string());
    if (auto* t = Level.Get())
        t->SetText("Lvl " + std::to_string(data ? data->Level : 0));
    if (auto* t = STP.Get())
        t->SetText(std::to_string(def ? def->Sp : 0) + " STP");
    if (auto* t = DmgText.Get())
        t->SetText("DMG " + NumberText::Shortest(data ? data->Dmg() : 0.0));
    if (auto* icon = Icon.Get())
        UIUtils::LoadAbilitySprite(*this, def ? def->EffectId.value_or("") : std::string(), *icon);
}

}  // namespace Harrowlane::Core::UI
