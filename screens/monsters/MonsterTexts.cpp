/*
 * Stateless helpers for the monster views: some format or clamp numbers, others look up the
 * player's items and monsters in the server's data store. A lookup without a store or a match
 * returns null, so callers must check the result.
 */
#include "screens/monsters/MonsterTexts.h"

#include <cmath>

#include <fmt/format.h>

#include "backend/net/DataStore.h"
#include "backend/net/Server.h"
#include "shell/Shell.h"
#include "shell/managers/AudioManager.h"

namespace Harrowlane::Core::UI::MonsterTexts {

namespace D = Backend::Gloamkin::Data;

std::string Cost(std::int64_t have, std::int64_t need) {
    // Cost(3, 5) gives the red tag followed by "3 / 5"; Cost(5, 5) is affordable and has no tag.
    return fmt::format("{}{} / {}", have < need ? kShort : "", have, need);
}

std::string Gain(std::int64_t delta) {
    return delta > 0 ? "+" + std::to_string(delta) : std::string();
}

float Fill(double numerator, double denominator) {
    // Written as a negation so that a NaN denominator, which fails the comparison, also gives 0.
    if (!(denominator > 0) || !std::isfinite(numerator))
        return 0.0f;
    const double q = numerator / denominator;
    // 150 of 100 gives 1 and -5 of 100 gives 0, so a bar stays within its ends.
    return static_cast<float>(q < 0 ? 0 : (q > 1 ? 1 : q));
}

std::shared_ptr<D::ItemData> OwnedStack(std::int32_t itemId) {
    const Backend::DataStore* store = Backend::Server::Store();
    if (!store || !store->Items())
        return nullptr;
    for (const auto& item : *store->Items())
        if (item && item->ItemId == itemId)
            return item;
    return nullptr;
}

std::shared_ptr<D::MonsterData> Stored(const std::optional<std::string>& id) {
    const Backend::DataStore* store = Backend::Server::Store();
    // A missing id is refused here, as two empty optionals compare equal and would match a monster
    // without an id.
    if (!id || !store || !store->Monsters())
        return nullptr;
    for (const auto& monster : *store->Monsters())
        if (monster && monster->Id == id)
            return monster;
    return nullptr;
}

std::string SpeciesName(const D::MonsterData& monster) {
    const auto conf = monster.Config();
    return conf && conf->Name ? *conf->Name : std::string();
}

std::int32_t BaseValue(const D::MonsterData& monster, D::Stat stat) {
    const auto conf = monster.Config();
    if (!conf)
        return 0;
    const auto it = conf->BaseStats.find(stat);
    return it == conf->BaseStats.end() ? 0 : it->second;
}

void PaintDots(const std::vector<Platform::Ref<Platform::UI::Image>>& dots, std::int32_t rank,
               Platform::UI::Color on, Platform::UI::Color off) {
    // Ranks count from 0: rank 2 lights dots 0, 1 and 2. The index is made signed so that a rank
    // of -1 lights none; an unsigned comparison would light them.
    for (std::size_t i = 0; i < dots.size(); ++i)
        if (Platform::UI::Image* dot = dots[i].Get())
            dot->color = static_cast<std::int64_t>(i) <= rank ? on : off;
}

void ClickSound() {
    if (auto* audio = Shell::Audio())
        audio->PlayButtonClick();
}

}  // namespace Harrowlane::Core::UI::MonsterTexts
