/*
 * Fills a cell in two steps: Init or InitCoins sets the item and its picture, then both hand the
 * amount, highlight and click handler to Fill.
 */
#include "screens/monsters/LevelUpItemWidget.h"

#include <utility>

#include "shell/ui/UIUtils.h"

namespace Harrowlane::Core::UI {

void LevelUpItemWidget::Fill(std::string amount, bool isSelected, Callback onSelected) {
    if (auto* text = AmountText.Get())
        text->SetText(std::move(amount));
    SetActive(isSelected);
    // Dropped before the callback is checked, so a refill with a null callback leaves the cell
    // without a click handler.
    click_ = {};
    if (onSelected)
        if (auto* button = SelectBtn.Get())
            click_ =
                button->onClick.Subscribe([this, onSelected = std::move(onSelected)] { onSelected(*this); });
}

void LevelUpItemWidget::Init(ItemConfPtr conf, std::string amount, bool isSelected, Callback onSelected) {
    ItemConf = std::move(conf);
    if (auto* icon = Icon.Get()) {
        if (ItemConf) {
            UIUtils::LoadItemSprite(*this, ItemConf->Id, *icon);
        } else {
            // Clears the picture an earlier fill may have left and makes the image transparent.
            icon->sprite = nullptr;
            icon->color.a = 0.0f;
        }
    }
    Fill(std::move(amount), isSelected, std::move(onSelected));
}

void LevelUpItemWidget::InitCoins(std::string amount, bool isSelected, Callback onSelected) {
    // A cell reused for coins must not hand its former item to the callback, which receives the
    // cell itself.
    ItemConf = nullptr;
    if (auto* icon = Icon.Get())
        UIUtils::LoadSprite(*this, CoinsAddress, *icon);
    Fill(std::move(amount), isSelected, std::move(onSelected));
}

void LevelUpItemWidget::SetActive(bool isActive) {
    if (Platform::GameObject* highlight = Highlight.Get())
        highlight->SetActive(isActive);
}

}  // namespace Harrowlane::Core::UI
