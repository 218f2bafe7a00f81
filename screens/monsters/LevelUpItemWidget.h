#pragma once
// An item cell of the collection's views: the item's icon, an amount text and a highlight; the coin cell
// shows the coin picture. A cell carries at most one click handler, replaced on every Init. A cell
// without an item definition (a material the configuration does not describe) shows its amounts and no
// icon.
#include <functional>
#include <memory>
#include <string>

#include "backend/data/config/ItemConf.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Harrowlane::Core::UI {

class LevelUpItemWidget : public Platform::Component {
public:
    using ItemConfPtr = std::shared_ptr<const Backend::Gloamkin::Data::Config::ItemConf>;
    using Callback = std::function<void(LevelUpItemWidget&)>;
    static constexpr std::string_view CoinsAddress = "Assets/Items/coins.png";
    std::string TypeName() const override { return "LevelUpItemWidget"; }

    Platform::Ref<Platform::UI::Text> AmountText;
    Platform::Ref<Platform::UI::Button> SelectBtn;
    Platform::Ref<Platform::GameObject> Highlight;
    Platform::Ref<Platform::UI::Image> Icon;
    // None for the coin cell.
    ItemConfPtr ItemConf;

    void Init(ItemConfPtr conf, std::string amount, bool isSelected, Callback onSelected);
    void InitCoins(std::string amount, bool isSelected, Callback onSelected);
    void SetActive(bool isActive);

private:
    void Fill(std::string amount, bool isSelected, Callback onSelected);
    Platform::Subscription click_;
};

}  // namespace Harrowlane::Core::UI
