/*
 * Builds actions of four kinds. Each factory gets a fresh action from ForSlot() and then fills one
 * of Ability, Item, Swap or Skip, leaving the others at their defaults. Strings and lists are
 * taken by value and moved into the record.
 */
#include "backend/data/BaseAction.h"

#include <utility>

namespace Backend::Gloamkin::Data {
namespace {

std::shared_ptr<BaseAction> ForSlot(std::int32_t slot) {
    auto action = std::make_shared<BaseAction>();
    action->Slot = slot;
    return action;
}

}  // namespace

std::shared_ptr<BaseAction> BaseAction::CreateAbilityAction(std::int32_t slot, std::string abilityId,
                                                            std::vector<std::int32_t> targetSlots) {
    auto action = ForSlot(slot);
    // The nested record has to exist before its members are set.
    action->Ability = std::make_shared<AbilityAction>();
    action->Ability->AbilityId = std::move(abilityId);
    action->Ability->TargetSlots = std::move(targetSlots);
    return action;
}

// The source slot goes on the action and the target slot on the nested item record. Both are plain
// integers, so swapped arguments still compile.
std::shared_ptr<BaseAction> BaseAction::CreateItemAction(std::int32_t sourceSlot, std::int32_t targetSlot,
                                                         std::string itemStackId) {
    auto action = ForSlot(sourceSlot);
    action->Item = std::make_shared<ItemAction>();
    action->Item->ItemId = std::move(itemStackId);
    action->Item->TargetSlot = targetSlot;
    return action;
}

std::shared_ptr<BaseAction> BaseAction::CreateSwapAction(std::int32_t slot, std::string monsterId) {
    auto action = ForSlot(slot);
    action->Swap = std::make_shared<SwapAction>();
    action->Swap->MonsterId = std::move(monsterId);
    return action;
}

// Skipping carries no details, so a flag takes the place of a nested record.
std::shared_ptr<BaseAction> BaseAction::CreateSkipAction(std::int32_t slot) {
    auto action = ForSlot(slot);
    action->Skip = true;
    return action;
}

}  // namespace Backend::Gloamkin::Data
