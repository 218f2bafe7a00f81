#pragma once
// One cell of the inventory's list: the stack's configured name, its amount ("x3"), its serial number
// ("#12", empty for none) and a highlight shown while it is the chosen cell. A stack whose item the
// configuration lacks shows its item number as its name.
//
// Init replaces the select button's listener, so a reused cell reports only to its latest owner.
#include <functional>
#include <memory>
#include <string>

#include "backend/data/ItemData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Harrowlane::Core::UI {

class InventoryItem : public Platform::Component {
public:
    using ItemPtr = std::shared_ptr<Backend::Gloamkin::Data::ItemData>;
    std::string TypeName() const override { return "InventoryItem"; }

    Platform::Ref<Platform::UI::Text> TitleText, AmountText, SerialText;
    Platform::Ref<Platform::UI::Button> SelectBtn;
    Platform::Ref<Platform::GameObject> Highlight;
    Platform::Ref<Platform::UI::Image> Icon;
    ItemPtr Data;

    void Init(ItemPtr itemData, std::function<void(InventoryItem&)> onSelected);
    // Shows or hides the highlight.
    void SetActive(bool active);

private:
    Platform::Subscription select_;
};

}  // namespace Harrowlane::Core::UI
