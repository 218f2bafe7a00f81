#pragma once
// One entry of a round's results, in playback order. Any of its parts may be present.
// The factories serve the game server's side of the shared records.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "backend/common/Wire.h"
#include "backend/data/AbilityResult.h"
#include "backend/data/BuffDamageResult.h"
#include "backend/data/ItemResult.h"
#include "backend/data/MonsterData.h"
#include "backend/data/SkipResult.h"
#include "backend/data/SwapResult.h"

namespace Backend::Gloamkin::Data {

struct BaseResult final {
    static constexpr std::string_view FullName = "Backend.Gloamkin.Data.BaseResult";

    // The acting slot.
    std::int32_t Slot = 0;
    std::shared_ptr<Data::AbilityResult> Ability;
    std::shared_ptr<Data::ItemResult> Item;
    std::shared_ptr<Data::SwapResult> Swap;
    std::shared_ptr<Data::SkipResult> Skip;
    std::shared_ptr<Data::BuffDamageResult> BuffDamage;
    // An elemental reaction triggered on the slot; also the id of the effect played.
    std::optional<std::string> Reaction;

    static std::shared_ptr<BaseResult> CreateAbilityResult(
        std::int32_t slot, std::string abilityId, std::vector<std::shared_ptr<Data::AbilityDamage>> damages,
        std::int32_t spUsed);
    static std::shared_ptr<BaseResult> CreateItemResult(std::int32_t slot, std::int32_t targetSlot,
                                                        std::int32_t itemType, std::int32_t value);
    // Hp and Sp are the entering monster's current HP and STA. A missing monster leaves its parts empty.
    static std::shared_ptr<BaseResult> CreateSwapResult(std::int32_t slot, const Data::MonsterData* leaving,
                                                        const Data::MonsterData* entering);
    static std::shared_ptr<BaseResult> CreateSkipResult(std::int32_t slot, const Data::MonsterData* monster);
    static std::shared_ptr<BaseResult> CreateBuffDamageResult(
        std::int32_t slot, std::string reaction, std::vector<std::shared_ptr<Data::AbilityDamage>> damages);
    static std::shared_ptr<BaseResult> CreateReactionResult(std::int32_t slot, std::string reaction);

    static constexpr auto Fields() {
        return std::tuple{Common::Wire::Field(1, &BaseResult::Slot, "Slot"),
                          Common::Wire::Field(2, &BaseResult::Ability, "Ability"),
                          Common::Wire::Field(3, &BaseResult::Item, "Item"),
                          Common::Wire::Field(4, &BaseResult::Swap, "Swap"),
                          Common::Wire::Field(5, &BaseResult::Skip, "Skip"),
                          Common::Wire::Field(6, &BaseResult::BuffDamage, "BuffDamage"),
                          Common::Wire::Field(7, &BaseResult::Reaction, "Reaction")};
    }
};

}  // namespace Backend::Gloamkin::Data
