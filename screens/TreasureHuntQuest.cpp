/*
 * Shows or hides the map button and digging spots to match the treasure-hunt quest's state.
 */
#include "screens/TreasureHuntQuest.h"

#include <fmt/format.h>

void TreasureHuntQuest::QuestInit(const Backend::Gloamkin::Data::QuestData& quest) {
    if (mapButton)
        mapButton->SetActive(true);
    QuestDataUpdated(quest);
}

void TreasureHuntQuest::QuestDataUpdated(const Backend::Gloamkin::Data::QuestData& quest) {
    // The list index forms the variable name, so an empty handle is skipped without shifting the
    // spots after it.
    for (std::size_t i = 0; i < diggingLocations.size(); ++i)
        if (Platform::GameObject* spot = diggingLocations[i].Get())
            spot->SetActive(quest.GetVar(fmt::format("dig_loc_{}", i), true));
}

void TreasureHuntQuest::Clear() {
    if (mapButton)
        mapButton->SetActive(false);
}
