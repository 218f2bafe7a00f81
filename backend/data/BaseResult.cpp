/*
 * Builds the entries of a round's results. Each factory starts from ForSlot, which sets the acting
 * slot, then fills a single part and leaves the others null or unset, so the part that is present
 * tells the kind of entry. Strings and damage lists are moved into the entry; monsters are only
 * read during the call.
 */
#include "backend/data/BaseResult.h"

#include <utility>

namespace Backend::Gloamkin::Data {
namespace {

// The slot number is stored as given, without a range check.
std::shared_ptr<BaseResult> ForSlot(std::int32_t slot) {
    auto result = std::make_shared<BaseResult>();
    result->Slot = slot;
    return result;
}

}  // namespace

std::shared_ptr<BaseResult> BaseResult::CreateAbilityResult(
    std::int32_t slot, std::string abilityId, std::vector<std::shared_ptr<AbilityDamage>> damages,
    std::int32_t spUsed) {
    auto result = ForSlot(slot);
    result->Ability = std::make_shared<AbilityResult>();
    result->Ability->AbilityId = std::move(abilityId);
    result->Ability->Damages = std::move(damages);
    result->Ability->SpUsed = spUsed;
    return result;
}

std::shared_ptr<BaseResult> BaseResult::CreateItemResult(std::int32_t slot, std::int32_t targetSlot,
                                                         std::int32_t itemType, std::int32_t value) {
    auto result = ForSlot(slot);
    result->Item = std::make_shared<ItemResult>();
    result->Item->ItemType = itemType;
    result->Item->TargetSlot = targetSlot;
    result->Item->Value = value;
    return result;
}

std::shared_ptr<BaseResult> BaseResult::CreateSwapResult(std::int32_t slot, const MonsterData* leaving,
                                                         const MonsterData* entering) {
    auto result = ForSlot(slot);
    result->Swap = std::make_shared<SwapResult>();
    // Either monster may be null: without a leaving one OutId keeps its default, without an
    // entering one InId, Hp and Sp do.
    if (leaving)
        result->Swap->OutId = leaving->Id;
    if (entering) {
        result->Swap->InId = entering->Id;
        result->Swap->Hp = entering->GetCurrent(Stat::HP);
        result->Swap->Sp = entering->GetCurrent(Stat::STA);
    }
    return result;
}

std::shared_ptr<BaseResult> BaseResult::CreateSkipResult(std::int32_t slot, const MonsterData* monster) {
    auto result = ForSlot(slot);
    // The part is made before the monster is tested, so the entry still counts as a skip when the
    // monster is null.
    result->Skip = std::make_shared<SkipResult>();
    if (monster) {
        result->Skip->Hp = monster->GetCurrent(Stat::HP);
        result->Skip->Sp = monster->GetCurrent(Stat::STA);
    }
    return result;
}

std::shared_ptr<BaseResult> BaseResult::CreateBuffDamageResult(
    std::int32_t slot, std::string reaction, std::vector<std::shared_ptr<AbilityDamage>> damages) {
    auto result = ForSlot(slot);
    result->BuffDamage = std::make_shared<BuffDamageResult>();
    // The name goes into the BuffDamage part, while the entry's own Reaction stays unset.
    // HasFinished stays false unless the caller changes it.
    result->BuffDamage->Reaction = std::move(reaction);
    result->BuffDamage->Damages = std::move(damages);
    return result;
}

std::shared_ptr<BaseResult> BaseResult::CreateReactionResult(std::int32_t slot, std::string reaction) {
    auto result = ForSlot(slot);
    // Even an empty string makes the optional count as set.
    result->Reaction = std::move(reaction);
    return result;
}

}  // namespace Backend::Gloamkin::Data
