#pragma once
// The one-shot sounds of the interface and of pickups, by role. Screens never name these paths: they
// call the audio manager's role methods (PlayInventoryTransition(true), PlayCoins(), ...), which play
// the matching entry here. Some roles share a sound on purpose (the settings screen opens and closes
// with the same event; the alert box and the text box share theirs), so a path may appear twice.
#include <string_view>

namespace Harrowlane::Core::Data {

struct AudioEventData {
    static constexpr std::string_view QuestOpen = "event:/SFX/UI/Quests Open";
    static constexpr std::string_view QuestClose = "event:/SFX/UI/Quests Close";
    static constexpr std::string_view LeftTabToggle = "event:/SFX/UI/Left Tabs Menu Toggle";
    static constexpr std::string_view InventoryOpen = "event:/SFX/UI/Inventory Open";
    static constexpr std::string_view InventoryClose = "event:/SFX/UI/Inventory Close";
    static constexpr std::string_view AlertBoxOpen = "event:/SFX/UI/Text Box Appear";
    static constexpr std::string_view AlertBoxClose = "event:/SFX/UI/Text Box Disappear";
    static constexpr std::string_view ShopOpen = "event:/SFX/UI/Shop Open";
    static constexpr std::string_view SettingsOpen = "event:/SFX/UI/Exit Settings";
    static constexpr std::string_view SettingsClose = "event:/SFX/UI/Exit Settings";
    static constexpr std::string_view MonsterManagementOpen = "event:/SFX/UI/Gloamling Management";
    static constexpr std::string_view MonsterManagementClose = "event:/SFX/UI/Gloamling Management";
    static constexpr std::string_view TextBoxOpen = "event:/SFX/UI/Text Box Appear";
    static constexpr std::string_view TextBoxClose = "event:/SFX/UI/Text Box Disappear";
    static constexpr std::string_view ClickSquad = "event:/SFX/UI/Click Squad";
    static constexpr std::string_view PlayButtonClick = "event:/SFX/UI/Play Button";
    static constexpr std::string_view TabClick = "event:/SFX/UI/Cycle Season Pass Items";
    static constexpr std::string_view ButtonClick = "event:/SFX/UI/Generic Click";
    static constexpr std::string_view CheckBoxChecked = "event:/SFX/UI/Checkbox Check";
    static constexpr std::string_view CheckBoxUnChecked = "event:/SFX/UI/Checkbox Uncheck";
    static constexpr std::string_view DropDownClicked = "event:/SFX/UI/Dropdown Menu Clicked";
    static constexpr std::string_view SliderChanged = "event:/SFX/UI/Settings Adjust Slider";
    static constexpr std::string_view AbilityClicked = "event:/SFX/UI/Highlight Ability";
    static constexpr std::string_view CoinsPickup = "event:/SFX/INTERACT/Pickup Coin Item";
    static constexpr std::string_view FlowerPickup = "event:/SFX/INTERACT/Pickup Flower Item";
    static constexpr std::string_view LargerItemPickup = "event:/SFX/INTERACT/Pickup Large Item";
    static constexpr std::string_view ShopPurchase = "event:/SFX/UI/Shop Purchase";
};

}  // namespace Harrowlane::Core::Data
