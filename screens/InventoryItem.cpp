/*
 * Fills one inventory cell from an item stack and reports taps on it to the owner's callback,
 * passing the cell itself so that the owner can read its Data or switch its highlight. Each widget
 * reference is optional: a part that is not set is skipped.
 */
#include "screens/InventoryItem.h"

#include <utility>

#include <fmt/format.h>

#include "backend/data/config/ItemConf.h"
#include "platform/engine/Log.h"

namespace Harrowlane::Core::UI {

void InventoryItem::Init(ItemPtr itemData, std::function<void(InventoryItem&)> onSelected) {
    Data = std::move(itemData);
    if (!Data)
        return;
    const auto conf = Data->Config();
    if (auto* title = TitleText.Get())
        title->SetText(conf && conf->Name ? *conf->Name : std::to_string(Data->ItemId));
    if (auto* amount = AmountText.Get())
        amount->SetText(fmt::format("x{}", Data->Amount));
    if (auto* serial = SerialText.Get())
        serial->SetText(Data->SerialNumber > 0 ? fmt::format("#{}", Data->SerialNumber) : std::string());
    select_.Reset();
    // The listener checks its reference to the cell when the tap comes, so a cell destroyed by
    // then is not passed on.
    if (auto* button = SelectBtn.Get())
        select_ = button->onClick.Subscribe(
            [self = Platform::Ref<InventoryItem>(this), onSelected = std::move(onSelected)] {
                Platform::Log::Info("clicked");
                if (self && onSelected)
                    onSelected(*self);
            });
}

void InventoryItem::SetActive(bool active) {
    if (auto* highlight = Highlight.Get())
        highlight->SetActive(active);
}

}  // namespace Harrowlane::Core::UI
