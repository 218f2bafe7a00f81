#pragma once
// The remote menu overlay "Monsters", the monster screen, built by code: a screen-space canvas above the
// world UI holding MonstersUI, its tabs, the detail page and the four views, and the templates of its
// cards, item cells and ability tiles. Remote: it loads only when the content catalog lists it.
//
// Layout, at a reference resolution of 1920 x 1080:
//   RecentTab, SquadTab, StorageTab   top left: the tab buttons
//   CoinsText, DiamondsButton, CloseButton   top right
//   RecentPanel, SquadPanel, StoragePanel   the cards (Cards: four big cards in a row on the squad tab,
//                                           a grid of small ones on the others)
//   MonsterEdit   the detail page: title, potential and ability tiles on the left; on the right the
//                 view buttons (ViewButtons) or the open view (LevelUpView, PotentialView,
//                 AbilityView, ItemsView)
//   BackButton    bottom left, shown on the detail page and in the views
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/engine/Scene.h"
#include "shell/data/SceneData.h"

struct MonstersScene {
    static constexpr std::string_view Name = Harrowlane::Core::Data::SceneData::MONSTERS;
    // Above the world UI, below the notification overlay.
    static constexpr int SortingOrder = 30;
    static constexpr glm::vec2 BigCardSize{400.0f, 560.0f};
    static constexpr glm::vec2 SmallCardSize{340.0f, 200.0f};
    static constexpr int AbilityCards = 4;
    static constexpr std::string_view CardTemplate = "UI/Monsters/MonsterCard";
    static constexpr std::string_view SmallCardTemplate = "UI/Monsters/MonsterCardSmall";
    static constexpr std::string_view ItemCellTemplate = "UI/Monsters/ItemCell";
    static constexpr std::string_view AbilityTileTemplate = "UI/Monsters/AbilityTile";

    static void Build(Platform::Scene scene);
    // Registers Build under Name as a remote scene, and the templates.
    static void Register();
};
