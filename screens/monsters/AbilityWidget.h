#pragma once
// An attack ability's card in the ability upgrade view: name, level, stamina cost, icon and the full
// damage; highlighted and overlaid while selected. A click reports the ability's id; the card carries
// exactly one such handler, however often it is filled.
#include <functional>
#include <memory>
#include <string>

#include "backend/data/AbilityData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Harrowlane::Core::UI {

class AbilityWidget : public Platform::Component {
public:
    std::string TypeName() const override { return "AbilityWidget"; }

    Platform::Ref<Platform::UI::Text> Title, Level, STP, DmgText;
    Platform::Ref<Platform::UI::Button> Button;
    Platform::Ref<Platform::GameObject> Highlight, Overlay;
    Platform::Ref<Platform::UI::Image> Icon;

    std::shared_ptr<Backend::Gloamkin::Data::AbilityData> data;

    void Init(std::shared_ptr<Backend::Gloamkin::Data::AbilityData> ability, bool isHighlight,
              std::function<void(const std::string&)> onSelected);

private:
    std::function<void(const std::string&)> onSelected_;
    Platform::Subscription click_;
    bool bound_ = false;
};

}  // namespace Harrowlane::Core::UI
