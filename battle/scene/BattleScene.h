#pragma once
// The battle scene "Battle_v2", built by code and loaded as remote content: the rendering camera
// "MainCamera" with its brain, the camera rig (ground, player-selection and swap cameras, the swap rig's
// "Pan"), the four positions with their models, and the battle canvas (waiting hint, the positions' bars,
// the action panel with "AbilityButton", "SwapButton" and "InventoryButton", "LeaveButton", the ability
// menu whose buttons are "Ability0", "Ability1", ..., the swap menu, the result screen, the battle log and
// the banner), all wired to the BattleManager.
//
// What lies over the field (labels, bars, panels) takes no taps, so a tap on a model reaches its collider.
//
//   BattleScene::Register();                       // the scene and the templates of its menus
//   BattleScene::RegisterModel(7, {0.9, 0.4, 0.2, 1});   // the model template of species 7
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"

namespace Harrowlane::Core::Battle {

struct BattleScene {
    static constexpr std::string_view Name = "Battle_v2";
    static constexpr std::string_view AbilityButtonTemplate = "Battle/AbilityButton";
    static constexpr std::string_view AbilityTileTemplate = "Battle/AbilityTile";
    static constexpr std::string_view ReserveButtonTemplate = "Battle/ReserveButton";
    static constexpr std::string_view MonsterPanelTemplate = "Battle/MonsterPanel";

    static void Build(Platform::Scene scene);
    static void Register();
    // The model template address of a species, and a template there: a billboard sprite of that colour on
    // its root and an animator with "Idle" and the trigger "NormalAttack".
    static std::string ModelAddress(std::int32_t type);
    static void RegisterModel(std::int32_t type, glm::vec4 color);
    // The picture such a template shows: a body of that colour, 160 x 200 pixels.
    static std::shared_ptr<const Platform::Sprite> ModelPicture(glm::vec4 color);
};

// The battle's registration, beside the world's: the scene and its templates, the model templates of
// species 1 to 3 and the effect templates of their abilities.
void RegisterBattle();

}  // namespace Harrowlane::Core::Battle
