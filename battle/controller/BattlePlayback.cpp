// The round playback of the battle controller: each result's parts in their fixed order, one second
// after each result, then the synchronisation of every bound position with the new state, the removal
// of the fainted and the winner test. Until the effects come, a part changes the field only and logs one
// line; the damage reaches the bars through the synchronisation.
#include <fmt/format.h>

#include "backend/data/AbilityResult.h"
#include "backend/data/BaseResult.h"
#include "backend/data/BuffDamageResult.h"
#include "backend/data/ItemResult.h"
#include "backend/data/SkipResult.h"
#include "backend/data/SlotData.h"
#include "backend/data/SwapResult.h"
#include "backend/data/config/Conf.h"
#include "backend/data/config/ItemConf.h"
#include "backend/data/config/MonsterConf.h"
#include "battle/controller/BattleManager.h"
#include "platform/engine/Log.h"

namespace Harrowlane::Core::Battle {

using Platform::Log;
namespace D = Backend::Gloamkin::Data;

namespace {

std::string NameOf(const MonsterSlot* slot) {
    if (!slot || !slot->Data)
        return "?";
    auto conf = slot->Data->Config();
    return conf && conf->Name ? Log::OneLine(*conf->Name) : std::string("?");
}

}  // namespace

Platform::Routine BattleManager::ShowBattleRoundCR(Platform::Ref<BattleManager> self,
                                                   std::shared_ptr<D::BattleRound> round, int winningTeam) {
    using Part = void (BattleManager::*)(const D::BaseResult&);
    struct Step {
        bool (*has)(const D::BaseResult&);
        Part show;
    };
    static const Step kParts[] = {
        {[](const D::BaseResult& r) { return r.Item != nullptr; }, &BattleManager::ShowItemEffect},
        {[](const D::BaseResult& r) { return r.Swap != nullptr; }, &BattleManager::ShowSwapEffect},
        {[](const D::BaseResult& r) { return r.Ability != nullptr; }, &BattleManager::ShowAbilityEffect},
        {[](const D::BaseResult& r) { return r.Skip != nullptr; }, &BattleManager::ShowSkipEffect},
        {[](const D::BaseResult& r) { return r.BuffDamage != nullptr; },
         &BattleManager::ShowBuffDamageEffect},
        {[](const D::BaseResult& r) { return r.Reaction.has_value(); }, &BattleManager::ShowReactionEffect},
    };
    const auto results = round ? round->Results : std::vector<std::shared_ptr<D::BaseResult>>{};
    for (const auto& result : results) {
        if (!result)
            continue;
        for (const Step& step : kParts)
            if (step.has(*result))
                ((*self).*step.show)(*result);
        co_await Platform::WaitForSeconds(1.0);
        if (!self)
            co_return;
    }
    co_await Platform::NextFrame{};
    if (!self)
        co_return;
    const std::vector<MonsterSlot*> all = self->AllSlots();
    for (MonsterSlot* slot : all)
        if (slot->IsBound())
            slot->ForceUpdateStats();
    for (MonsterSlot* slot : all)
        if (slot->IsBound() && slot->Data->HP() <= 0)
            slot->Kill();
    self->playback_ = {};
    if (winningTeam <= 0) {
        self->AfterPlayback();
        co_return;
    }
    const bool teamA = self->MyFighter && self->MyFighter->IsTeamA;
    const bool won = (teamA && winningTeam == 1) || (!teamA && winningTeam == 2);
    self->ShowResultScreen(won ? "You won!" : "You lost!");
}

void BattleManager::AfterPlayback() {
    if (!waitingStates_.empty()) {
        auto next = waitingStates_.front();
        waitingStates_.pop_front();
        TakeState(next);
        return;
    }
    StartInputPhase();
}

void BattleManager::ShowItemEffect(const D::BaseResult& result) {
    auto conf = D::Config::Conf::Data();
    auto item = conf ? conf->GetItem(result.Item->ItemType) : nullptr;
    if (!item) {
        Log::Warning("item {} of slot {} has no definition: nothing shown", result.Item->ItemType,
                     result.Slot);
        return;
    }
    MonsterSlot* target = GetMonsterSlot(result.Item->TargetSlot);
    if (item->ItemType == D::ItemType::Catch) {
        Log::Info("{} is caught", NameOf(target));
        if (target)
            target->Kill();
    } else if (item->ItemType == D::ItemType::Heal) {
        Log::Info("{} was healed", NameOf(target));
    }
}

void BattleManager::ShowSwapEffect(const D::BaseResult& result) {
    MonsterSlot* slot = GetMonsterSlot(result.Slot);
    Log::Info("swap: Slot {} brings {} in for {}", result.Slot, Log::OneLine(result.Swap->InId.value_or("")),
              Log::OneLine(result.Swap->OutId.value_or("")));
    if (slot)
        slot->UpdateSlot(result.Swap->Hp, result.Swap->Sp, true);
}

void BattleManager::ShowAbilityEffect(const D::BaseResult& result) {
    auto conf = D::Config::Conf::Data();
    auto ability = conf ? conf->GetAbility(result.Ability->AbilityId.value_or("")) : nullptr;
    const std::string text =
        fmt::format("{} uses {}", NameOf(GetMonsterSlot(result.Slot)),
                    ability ? Log::OneLine(ability->Name.value_or("")) : std::string("?"));
    Log::Info("{}", text);
    AddBattleEvent(text);
}

void BattleManager::ShowSkipEffect(const D::BaseResult& result) {
    MonsterSlot* slot = GetMonsterSlot(result.Slot);
    Log::Info("{} is resting!", NameOf(slot));
    if (slot)
        slot->UpdateSlot(result.Skip->Hp, result.Skip->Sp, false);
}

void BattleManager::ShowBuffDamageEffect(const D::BaseResult& result) {
    Log::Info("{} takes damage from {}!", NameOf(GetMonsterSlot(result.Slot)),
              Log::OneLine(result.BuffDamage->Reaction.value_or("")));
}

void BattleManager::ShowReactionEffect(const D::BaseResult& result) {
    Log::Info("{} is {}!", NameOf(GetMonsterSlot(result.Slot)), Log::OneLine(result.Reaction.value_or("")));
}

}  // namespace Harrowlane::Core::Battle
