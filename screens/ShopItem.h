#pragma once
// One offer cell of the shop: the item's configured name, its unit price, and a highlight shown while it
// is the chosen offer. Init replaces the select button's listener, so a reused cell reports only to its
// latest owner.
#include <functional>
#include <memory>
#include <string>

#include "backend/data/ShopItemData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Harrowlane::Core::UI::Shop {

class ShopItem : public Platform::Component {
public:
    using OfferPtr = std::shared_ptr<Backend::Gloamkin::Data::ShopItemData>;
    std::string TypeName() const override { return "ShopItem"; }

    Platform::Ref<Platform::UI::Text> TitleText, PriceText;
    Platform::Ref<Platform::UI::Button> SelectBtn;
    Platform::Ref<Platform::GameObject> Highlight;
    Platform::Ref<Platform::UI::Image> Icon;
    OfferPtr Data;

    void Init(OfferPtr itemData, std::function<void(ShopItem&)> onSelected);
    void SetActive(bool isActive);

private:
    Platform::Subscription select_;
};

}  // namespace Harrowlane::Core::UI::Shop
