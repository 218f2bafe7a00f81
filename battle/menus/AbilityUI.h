#pragma once
// A compact ability tile (name, stamina cost, icon) of the swap menu and the result screen. The tile
// loads no icon itself: its users load it into abilityIconRenderer through the battle's sprite cache.
#include <memory>
#include <string>

#include "backend/data/config/AbilityConf.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class AbilityUI : public Platform::Component {
public:
    std::string TypeName() const override { return "AbilityUI"; }
    Platform::Ref<Platform::UI::Text> Title, SP;
    Platform::Ref<Platform::UI::Image> abilityIconRenderer;
    std::shared_ptr<const Backend::Gloamkin::Data::Config::AbilityConf> AbilityConf;

    // Name, and "{0} Stp" for a stamina cost above 0 (else empty).
    void Init(std::shared_ptr<const Backend::Gloamkin::Data::Config::AbilityConf> abilityConf);
};
