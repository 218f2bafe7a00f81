#pragma once
// What the monster screen and its views share: the texts of numbers, costs and gains as the collection
// shows them, the owned stack of an item, the exact store lookup of a monster, rank dots and the click
// sound. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/data/ItemData.h"
#include "backend/data/MonsterData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Harrowlane::Core::UI::MonsterTexts {

// The colour tag that marks a cost the player cannot pay.
inline constexpr const char* kShort = "<color=\"red\">";

// "{red}{have} / {need}", red when have < need.
std::string Cost(std::int64_t have, std::int64_t need);
// "+5" for a gain above 0, else empty.
std::string Gain(std::int64_t delta);
// Sets the text of a label that may be gone.
inline void SetText(const Platform::Ref<Platform::UI::Text>& label, std::string text) {
    if (Platform::UI::Text* t = label.Get())
        t->SetText(std::move(text));
}
// numerator / denominator clamped to 0..1; 0 for a denominator of 0 or less.
float Fill(double numerator, double denominator);

// The first stack of the player's items with this item id, or none.
std::shared_ptr<Backend::Gloamkin::Data::ItemData> OwnedStack(std::int32_t itemId);
// The monster the store holds with exactly this id, or none (no fallback to the first monster).
std::shared_ptr<Backend::Gloamkin::Data::MonsterData> Stored(const std::optional<std::string>& id);
// The species' name, empty without a species.
std::string SpeciesName(const Backend::Gloamkin::Data::MonsterData& monster);
// The species' base value of a stat, 0 without a species or that value.
std::int32_t BaseValue(const Backend::Gloamkin::Data::MonsterData& monster,
                       Backend::Gloamkin::Data::Stat stat);

// Takes every active T on the container and below out of the layout at once and destroys its object at
// the end of the frame, so a container rebuilt this frame lays out only its new children.
template <class T>
void ClearCells(Platform::GameObject& container) {
    for (T* cell : container.GetComponentsInChildren<T>(false)) {
        cell->GetGameObject().SetActive(false);
        Platform::Destroy(&cell->GetGameObject());
    }
}

// Dot i gets `on` when i <= rank, else `off`.
void PaintDots(const std::vector<Platform::Ref<Platform::UI::Image>>& dots, std::int32_t rank,
               Platform::UI::Color on, Platform::UI::Color off);

// The interface sounds of the collection, silent without an audio manager.
void ClickSound();

}  // namespace Harrowlane::Core::UI::MonsterTexts
