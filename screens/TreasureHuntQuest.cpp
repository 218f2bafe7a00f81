/*
 * Drives the treasure-hunt map from quest calls and two button clicks. Visibility changes go
 * through Show, which skips a missing object, and opening or closing the map also notifies the
 * shell's UI manager when there is one. The click handlers taken on enable are dropped on disable,
 * so enabling again does not double them.
 */
#include "screens/TreasureHuntQuest.h"

#include <fmt/format.h>

#include "shell/Shell.h"
#include "shell/managers/UIManager.h"

namespace {

using Harrowlane::Core::Shell::WorldUI;

void Show(const Platform::Ref<Platform::GameObject>& object, bool show) {
    if (Platform::GameObject* o = object.Get())
        o->SetActive(show);
}

}  // namespace

void TreasureHuntQuest::OnEnable() {
    if (auto* open = mapButton ? mapButton->GetComponent<Platform::UI::Button>() : nullptr)
        subscriptions_ += open->onClick.Subscribe([this] { OpenMap(); });
    if (Platform::UI::Button* close = MapClose.Get())
        subscriptions_ += close->onClick.Subscribe([this] { CloseMap(); });
}

void TreasureHuntQuest::QuestInit(const Backend::Gloamkin::Data::QuestData& quest) {
    Show(mapButton, true);
    // Applies the variables at once, so the spots match the quest before a later update arrives.
    QuestDataUpdated(quest);
}

void TreasureHuntQuest::QuestDataUpdated(const Backend::Gloamkin::Data::QuestData& quest) {
    // The position in the list picks the variable: the third spot reads "dig_loc_2". Reordering
    // the list reassigns the spots.
    for (std::size_t i = 0; i < diggingLocations.size(); ++i)
        Show(diggingLocations[i], quest.GetVar(fmt::format("dig_loc_{}", i), true));
}

void TreasureHuntQuest::OpenMap() {
    Show(mapPanel, true);
    if (auto* ui = WorldUI())
        ui->OnMapOpen();
}

void TreasureHuntQuest::CloseMap() {
    Show(mapPanel, false);
    if (auto* ui = WorldUI())
        ui->OnMapClosed();
}

void TreasureHuntQuest::OnCompleteQuest() {
    // Hiding an open map without its close would leave the player's movement off.
    if (IsMapOpen())
        CloseMap();
    Clear();
}

void TreasureHuntQuest::Clear() {
    Show(mapButton, false);
    Show(mapPanel, false);
}
