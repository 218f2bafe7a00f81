#pragma once
// One button of the ability menu: the ability's name, its cost ("{0} STP", an ultimate's load
// "{0} / {1}", nothing for the rest ability), its icon and element, dimmed to 0.3 and not interactable
// when the monster cannot use it. A click hands (ability, index) to the menu.
#include <functional>
#include <memory>
#include <string>

#include "backend/data/AbilityData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Backend {

class AbilityButton : public Platform::Component {
public:
    using Selected = std::function<void(std::shared_ptr<Gloamkin::Data::AbilityData>, int)>;
    std::string TypeName() const override { return "AbilityButton"; }

    Platform::Ref<Platform::UI::Text> Title, SP;
    Platform::Ref<Platform::UI::Button> Button;
    Platform::Ref<Platform::GameObject> HighlightImg;
    Platform::Ref<Platform::UI::CanvasGroup> cg;
    Platform::Ref<Platform::UI::Image> elementTypeRenderer, abilityIconRenderer;

    void Init(std::shared_ptr<Gloamkin::Data::AbilityData> ability, bool canUse, Selected abilitySelected,
              int index);
    void Highlight(bool enable);

private:
    Platform::Subscription click_;
};

}  // namespace Backend
