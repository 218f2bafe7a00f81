/*
 * Fills an offer cell from its data and passes a click on its button, together with the cell
 * itself, to the callback given to Init; the highlight is left to the owner, which switches it
 * through SetActive.
 */
#include "screens/ShopItem.h"

#include <utility>

#include "backend/data/config/ItemConf.h"
#include "platform/engine/Log.h"

namespace Harrowlane::Core::UI::Shop {

void ShopItem::Init(OfferPtr itemData, std::function<void(ShopItem&)> onSelected) {
    Data = std::move(itemData);
    if (!Data)
        return;
    const auto conf = Data->Config();
    // Without a configured name the item id stands in, so item 42 shows as 42.
    if (auto* title = TitleText.Get())
        title->SetText(conf && conf->Name ? *conf->Name : std::to_string(Data->ItemId));
    if (auto* price = PriceText.Get())
        price->SetText(std::to_string(Data->Price));
    select_.Reset();
    if (auto* button = SelectBtn.Get())
        select_ = button->onClick.Subscribe(
            [self = Platform::Ref<ShopItem>(this), onSelected = std::move(onSelected)] {
                Platform::Log::Info("clicked");
                if (self && onSelected)
                    onSelected(*self);
            });
}

void ShopItem::SetActive(bool isActive) {
    if (auto* highlight = Highlight.Get())
        highlight->SetActive(isActive);
}

}  // namespace Harrowlane::Core::UI::Shop
