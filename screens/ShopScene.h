#pragma once
// The remote overlay scene "Store": the shop screen (ShopUI) on a screen-space canvas above the world UI.
// Remote: it loads only when the content catalog lists it as a scene.
//
// Layout, at a reference resolution of 1920 x 1080:
//   Window              a 1800 x 980 window in the middle
//   Category<Type>      the category tabs along its top, one per item type, shown when offered
//   ItemList            left: the offer cells (OfferCell template) stacked in a scrolled list
//   Details             right: the chosen offer's icon, title, description, AmountDown, Amount, AmountUp,
//                       Total, ConfirmButton and CancelButton
//   Coins               the player's coins at the bottom; CloseButton top right
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/engine/Scene.h"
#include "shell/data/SceneData.h"

struct ShopScene {
    static constexpr std::string_view Name = Harrowlane::Core::Data::SceneData::STORE;
    static constexpr int SortingOrder = 200;
    static constexpr glm::vec2 CellSize{1000.0f, 110.0f};
    static constexpr std::string_view CellTemplate = "UI/Shop/OfferCell";

    static void Build(Platform::Scene scene);
    // Registers Build under Name as a remote scene, and the cell template.
    static void Register();
};
