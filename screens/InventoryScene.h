#pragma once
// The remote overlay scene "Inventory": the inventory screen (InventoryUI) on a screen-space canvas above
// the world UI. Remote: it loads only when the content catalog lists it as a scene.
//
// Layout, at a reference resolution of 1920 x 1080:
//   Window            a 1800 x 980 window in the middle, fading in ("OnEnter") and out ("OnExit")
//   RecentCategoryBtn, CategoryButton0..9   the tabs along its top: Recent, then one per item type
//   ItemList          left: the cells (ItemCell template) in a grid of five columns, scrolled by drag
//   Details           right: the chosen stack's icon, title, rarity, description, use button
//                     (UseButton) and token note (RedeemInfo)
//   Coins, Diamonds   the player's money along the bottom, DiamondsButton opening the diamonds page
//   CloseButton       top right
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/engine/Scene.h"
#include "shell/data/SceneData.h"

struct InventoryScene {
    static constexpr std::string_view Name = Harrowlane::Core::Data::SceneData::INVENTORY;
    // Above the world UI, below the notification overlay.
    static constexpr int SortingOrder = 200;
    static constexpr int Categories = 10;
    static constexpr int Columns = 5;
    static constexpr glm::vec2 CellSize{190.0f, 230.0f};
    static constexpr std::string_view CellTemplate = "UI/Inventory/ItemCell";

    static void Build(Platform::Scene scene);
    // Registers Build under Name as a remote scene, and the cell template.
    static void Register();
};
