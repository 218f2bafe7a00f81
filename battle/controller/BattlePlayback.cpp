// The round playback of the battle controller: each result's parts in their fixed order (item, swap,
// ability, skip, buff damage, reaction), each a nested routine run to its end, one second after each
// result, then the synchronisation of every bound position with the new state, the removal of the
// fainted and the winner test. A part shows the banner, writes the battle log, puts the damage texts up,
// lowers the bar targets and plays its effects; every number comes from the result.
//
// Positions a result names but nobody holds (or whose monster was removed) take no damage text, bar
// change, buff or kill; the effect is still played and its references to them stay the template's.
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
#include "battle/effects/FeedbackInjector.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Log.h"
#include "platform/vcam/VirtualCamera.h"
#include "shell/data/BattleUIData.h"

namespace Harrowlane::Core::Battle {

using Platform::Log;
namespace D = Backend::Gloamkin::Data;

namespace {

// A missing monster, configuration or name gives an empty string, so callers can join the result
// into banner and log texts without testing for null.
std::string NameOf(const std::shared_ptr<D::MonsterData>& monster) {
    auto conf = monster ? monster->Config() : nullptr;
    return conf && conf->Name ? Log::OneLine(*conf->Name) : std::string();
}

std::string NameOf(const MonsterSlot* slot) {
    return slot ? NameOf(slot->Data) : std::string();
}

// A position that can take a damage text, a bar change, a buff or a kill.
MonsterSlot* Live(MonsterSlot* slot) {
    // The three tests run in this order because the later two dereference the pointer. Callers
    // apply this again after every wait, since a position that was live before a suspension may
    // have been killed or unbound during it.
    return slot && slot->IsBound() && !slot->isKilled ? slot : nullptr;
}

// The monster of a fighter's list by id; none for a missing id.
std::shared_ptr<D::MonsterData> FindMonster(const MonsterSlot* slot, const std::optional<std::string>& id) {
    // No position, no fighter or no id ends the search at once. The null result is what NameOf
    // turns into an empty name, so a swap with unknown ids still plays.
    if (!slot || !slot->Fighter || !id)
        return nullptr;
    for (const auto& entry : slot->Fighter->Monsters)
        if (entry && entry->Monster && entry->Monster->Id == id)
            return entry->Monster;
    return nullptr;
}

}  // namespace

// Reads the battle state by slot number and not the scene's MonsterSlot, so it can name a monster
// even when no scene position holds that number. NameOf with a MonsterSlot gives the monster
// currently bound there instead.
std::string BattleManager::NameAt(std::int32_t slot) const {
    auto entry = Data ? Data->GetSlot(slot) : nullptr;
    return entry ? NameOf(entry->Monster) : std::string();
}

// A second call while the banner is up replaces the text and asks the same tween to play forward
// again; ShowSwapEffect relies on this for its two texts. The label and the tween are independent,
// so either may be absent from the scene.
void BattleManager::ShowBanner(const std::string& text) {
    if (auto* label = abilityOverlayText.Get())
        label->SetText(text);
    if (auto* tween = abilityOverlayTween.Get())
        tween->PlayForward();
}

void BattleManager::HideBanner() {
    if (auto* tween = abilityOverlayTween.Get())
        tween->PlayBackwards();
}

// Clearing the handle makes a repeated call do nothing, so parts may call this before the first
// effect and again at the end. Only the instance held in effectPlayer is reached, which is why a
// part destroys one effect before it loads the next.
void BattleManager::DestroyEffect() {
    if (auto* player = effectPlayer.Get())
        Platform::Destroy(&player->GetGameObject());
    effectPlayer = nullptr;
}

void BattleManager::ResetEffectView() {
    DestroyEffect();
    if (auto* injector = GetComponent<FeedbackInjector>())
        if (auto* cam = injector->feedbackCam.Get()) {
            // The camera is brought to rest before it is hidden: clip stopped, look-at target
            // dropped, parent removed. Otherwise it would keep pointing at, or hanging under,
            // objects of the effect that has just ended.
            if (auto* clip = cam->GetComponent<Platform::Animation>())
                clip->Stop();
            if (auto* vcam = cam->GetComponent<Platform::VirtualCamera>())
                vcam->SetLookAt(nullptr);
            cam->GetTransform().SetParent(nullptr);
            cam->SetActive(false);
        }
    if (auto* cam = battleCam.Get()) {
        // The first half of the test matters: with no current camera and no swap camera assigned,
        // both sides would be null and compare equal, and the swap branch would be taken instead
        // of the ground camera.
        if (cam->CurrentCam() && cam->CurrentCam() == cam->monsterSwapCam.Get())
            cam->StopMonsterSwapCam();
        else
            cam->ActivateBattleGroundCam();
    }
}

// The instance is left in effectPlayer when this returns, because callers differ in what they do
// before DestroyEffect; each of them has to make that call. Nothing is tested after the final
// wait, so the caller must also check self before using it.
Platform::Routine BattleManager::PlayEffectCR(Platform::Ref<BattleManager> self, std::string effectID,
                                              Platform::Ref<MonsterSlot> attacker,
                                              std::vector<Platform::Ref<MonsterSlot>> targets) {
    co_await LoadEffect(self, effectID);
    if (!self)
        co_return;
    // The pointer is fetched after the load, not before, because LoadEffect is what fills
    // effectPlayer. With no instance the routine returns without any wait, and the part carries on
    // with its bar changes and texts.
    EffectPlayer* player = self->effectPlayer.Get();
    if (!player) {
        Log::Warning("Effect " + Log::OneLine(effectID) + " has no instance: not played");
        co_return;
    }
    // Targets travel as Ref while the effect loads and become raw pointers only here, where no
    // suspension lies between this list and its use. A target destroyed in the meantime is dropped
    // from the list.
    std::vector<MonsterSlot*> bound;
    for (const auto& ref : targets)
        if (MonsterSlot* slot = ref.Get())
            bound.push_back(slot);
    if (auto* injector = self->GetComponent<FeedbackInjector>())
        injector->InjectDependencies(*player, attacker.Get(), bound);
    else
        Log::Warning("no feedback injector on the battle controller: effect " + Log::OneLine(effectID) +
                     " plays unbound");
    // Injection comes before InitEffect and PlayEffect, so the effect starts with its references
    // already bound to the positions.
    player->InitEffect();
    player->PlayEffect();
    co_await Platform::WaitForSeconds(player->GetTotalDuration());
}

Platform::Routine BattleManager::ShowBattleRoundCR(Platform::Ref<BattleManager> self,
                                                   std::shared_ptr<D::BattleRound> round, int winningTeam) {
    using Result = std::shared_ptr<D::BaseResult>;
    struct Step {
        bool (*has)(const D::BaseResult&);
        Platform::Routine (*show)(Platform::Ref<BattleManager>, Result);
    };
    // The order of the rows is the order of play. Each test also guards its routine, which
    // dereferences that part without checking it again. A result carrying both Ability and
    // Reaction plays the ability to its end, then the reaction, then the one-second pause; a
    // result with no part still takes the pause.
    static const Step kParts[] = {
        {[](const D::BaseResult& r) { return r.Item != nullptr; }, &BattleManager::ShowItemEffect},
        {[](const D::BaseResult& r) { return r.Swap != nullptr; }, &BattleManager::ShowSwapEffect},
        {[](const D::BaseResult& r) { return r.Ability != nullptr; }, &BattleManager::ShowAbilityEffect},
        {[](const D::BaseResult& r) { return r.Skip != nullptr; }, &BattleManager::ShowSkipEffect},
        {[](const D::BaseResult& r) { return r.BuffDamage != nullptr; },
         &BattleManager::ShowBuffDamageEffect},
        {[](const D::BaseResult& r) { return r.Reaction.has_value(); }, &BattleManager::ShowReactionEffect},
    };
    // The list is copied into the routine's own frame, so the loop stays valid across the waits
    // even if the round's list is changed meanwhile. A null round gives an empty list and still
    // goes on to the synchronisation and the winner test.
    const auto results = round ? round->Results : std::vector<Result>{};
    for (const auto& result : results) {
        if (!result)
            continue;
        for (const Step& step : kParts)
            if (step.has(*result)) {
                co_await step.show(self, result);
                if (!self)
                    co_return;
            }
        co_await Platform::WaitForSeconds(1.0);
        if (!self)
            co_return;
    }
    co_await Platform::NextFrame{};
    if (!self)
        co_return;
    // Raw pointers are fine from here on because the last suspension is behind; a co_await added
    // below would need Refs. All bound positions are refreshed before the first one is killed.
    const std::vector<MonsterSlot*> all = self->AllSlots();
    for (MonsterSlot* slot : all)
        if (slot->IsBound())
            slot->ForceUpdateStats();
    for (MonsterSlot* slot : all)
        if (slot->IsBound() && slot->Data->HP() <= 0)
            slot->Kill();
    // The handle is let go while this routine is still finishing, and before the follow-up.
    // AfterPlayback may start the next playback, and clearing afterwards would wipe the new
    // handle.
    self->playback_ = {};
    // Zero or less means that the battle goes on. Otherwise 1 stands for team A and 2 for the
    // other team: with IsTeamA false, winningTeam 2 gives "You won!" and winningTeam 1 gives "You
    // lost!".
    if (winningTeam <= 0) {
        self->AfterPlayback();
        co_return;
    }
    const bool teamA = self->MyFighter && self->MyFighter->IsTeamA;
    const bool won = (teamA && winningTeam == 1) || (!teamA && winningTeam == 2);
    self->ShowResultScreen(won ? "You won!" : "You lost!");
}

// Takes one waiting state per call, oldest first. The rest stay queued until the playback that
// this state starts comes back here, and the input phase opens only once the queue is empty.
void BattleManager::AfterPlayback() {
    if (!waitingStates_.empty()) {
        auto next = waitingStates_.front();
        waitingStates_.pop_front();
        TakeState(next);
        return;
    }
    StartInputPhase();
}

Platform::Routine BattleManager::ShowItemEffect(Platform::Ref<BattleManager> self,
                                                std::shared_ptr<D::BaseResult> result) {
    auto conf = D::Config::Conf::Data();
    auto item = conf ? conf->GetItem(result->Item->ItemType) : nullptr;
    if (!item) {
        Log::Warning("item {} of slot {} has no definition: nothing shown", result->Item->ItemType,
                     result->Slot);
        co_return;
    }
    const std::int32_t targetSlot = result->Item->TargetSlot;
    // Item types other than Catch and Heal show nothing. For a catch the effect is bound to the
    // user's position, result->Slot, while the kill falls on TargetSlot, and only after the effect
    // has ended.
    if (item->ItemType == D::ItemType::Catch) {
        self->AddBattleEvent(self->NameAt(targetSlot) + " is caught");
        co_await PlayEffectCR(self, "catch", self->GetMonsterSlot(result->Slot), {});
        if (!self)
            co_return;
        self->DestroyEffect();
        if (MonsterSlot* target = Live(self->GetMonsterSlot(targetSlot)))
            target->Kill();
        co_await Platform::WaitForSeconds(0.5);
    } else if (item->ItemType == D::ItemType::Heal) {
        self->AddBattleEvent(self->NameAt(targetSlot) + " was healed");
        co_await Platform::WaitForSeconds(0.5);
    }
}

Platform::Routine BattleManager::ShowSwapEffect(Platform::Ref<BattleManager> self,
                                                std::shared_ptr<D::BaseResult> result) {
    Log::Info("swap: Slot id:  monster id:{}", result->Slot);
    // Kept as a Ref because it is used again after several waits, in which the position may be
    // destroyed.
    Platform::Ref<MonsterSlot> slot = self->GetMonsterSlot(result->Slot);
    BattleCamManager* cam = self->battleCam.Get();
    if (cam && slot && slot->monsterObj)
        cam->ActivateMonsterSwapCam(slot->MonsterObjTransform());
    // Both names are looked up by id in the fighter's whole list, so they do not depend on which
    // of the two monsters the position holds at this moment.
    const std::string outgoing = NameOf(FindMonster(slot.Get(), result->Swap->OutId));
    const std::string incoming = NameOf(FindMonster(slot.Get(), result->Swap->InId));
    self->ShowBanner("Enough " + outgoing + "!");
    co_await Platform::WaitForSeconds(0.5);
    if (!self)
        co_return;
    self->AddBattleEvent("Swaped to " + incoming);
    co_await PlayEffectCR(self, "swapout", slot, {});
    if (!self)
        co_return;
    co_await Platform::WaitForSeconds(1.0);
    if (!self)
        co_return;
    self->ShowBanner("Get ready, " + incoming + "!");
    // The new monster's values go in between the two effects, once "swapout" has run its full
    // duration plus one second. The test is IsBound and not Live, so a position already marked
    // killed can still receive its replacement.
    if (MonsterSlot* live = slot.Get(); live && live->IsBound())
        live->UpdateSlot(result->Swap->Hp, result->Swap->Sp, true);
    self->DestroyEffect();
    co_await PlayEffectCR(self, "swapin", slot, {});
    if (!self)
        co_return;
    self->DestroyEffect();
    self->HideBanner();
    // The camera manager is fetched again, since the pointer taken at the top was not tracked
    // through the waits.
    if (auto* rig = self->battleCam.Get())
        rig->StopMonsterSwapCam();
    co_await Platform::WaitForSeconds(0.3);
}

Platform::Routine BattleManager::ShowAbilityEffect(Platform::Ref<BattleManager> self,
                                                   std::shared_ptr<D::BaseResult> result) {
    // The reference stays valid across the waits because the result parameter, held in the
    // routine's frame, keeps the object alive.
    const D::AbilityResult& part = *result->Ability;
    auto conf = D::Config::Conf::Data();
    const std::string abilityId = part.AbilityId.value_or("");
    auto ability = conf ? conf->GetAbility(abilityId) : nullptr;
    // The lookup can return a definition with a different id; its name, effect and element are
    // then used and only this warning tells. With no definition at all, the damages are still
    // applied, under Element::None.
    if (ability && ability->Id != abilityId)
        Log::Warning("ability {} has no definition: shown as {}", Log::OneLine(abilityId),
                     Log::OneLine(ability->Id.value_or("")));
    const std::string abilityName = ability ? Log::OneLine(ability->Name.value_or("")) : std::string();
    const std::string effectId = ability ? ability->EffectId.value_or("") : std::string();
    const D::Element element = ability ? ability->Element : D::Element::None;
    const std::string attackerName = self->NameAt(result->Slot);
    const std::string text = attackerName + " uses " + abilityName;
    self->ShowBanner(text);
    co_await Platform::WaitForSeconds(0.5);
    if (!self)
        co_return;
    self->AddBattleEvent(text);
    Log::Info("effect playing " + Log::OneLine(effectId));
    std::vector<std::int32_t> targetSlots;
    for (const auto& damage : part.Damages) {
        if (!damage)
            continue;
        MonsterSlot* target = self->GetMonsterSlot(damage->TargetSlot);
        Log::Info("{}(Slot:<b>{}</b>) uses <b>{}</b> and deals <b>{}</b> DMG to {}(Slot:<b>{}</b>)",
                  attackerName, result->Slot, abilityName, damage->Dmg, NameOf(target), damage->TargetSlot);
        // Recorded before the Live test on purpose of the effect: a position that takes no damage
        // is still passed on as a target.
        targetSlots.push_back(damage->TargetSlot);
        if (!(target = Live(target)))
            continue;
        if (auto* label = target->hpStatsText.Get()) {
            label->SetText(fmt::format("-{}HP", damage->Dmg));
            label->color = Harrowlane::Core::Data::BattleUIData::GetElementColor(element);
        }
        // Widened to 64 bits before the sign is changed, so the negation cannot overflow a
        // narrower type. A Dmg of 30 shows "-30HP" and adds -30. If one position is listed twice,
        // with 12 and then 8, both are subtracted but the label ends at "-8HP".
        target->AddHP(-static_cast<std::int64_t>(damage->Dmg));
        if (auto* icon = target->monsterLastAttackTypeImg.Get())
            self->LoadElementSprite(Backend::Common::EnumName(element).value_or("None"), *icon);
    }
    Log::Info("Effect id " + Log::OneLine(effectId));
    Platform::Ref<MonsterSlot> attacker = self->GetMonsterSlot(result->Slot);
    // The SP cost is charged once per ability, however many targets it has. An attacker that is
    // not live pays nothing, yet its reference is still handed to the effect.
    if (MonsterSlot* live = Live(attacker.Get())) {
        live->AddSP(-static_cast<std::int64_t>(part.SpUsed));
        live->PlayStatsFeedback(EventType::SPEvent);
    }
    std::vector<Platform::Ref<MonsterSlot>> targets;
    for (MonsterSlot* target : self->GetMonsterSlots(targetSlots))
        targets.emplace_back(target);
    co_await PlayEffectCR(self, effectId, attacker, std::move(targets));
    if (!self)
        co_return;
    self->DestroyEffect();
    co_await Platform::WaitForSeconds(0.3);
    if (!self)
        co_return;
    self->HideBanner();
}

Platform::Routine BattleManager::ShowSkipEffect(Platform::Ref<BattleManager> self,
                                                std::shared_ptr<D::BaseResult> result) {
    Log::Info("skip: Slot:{}", result->Slot);
    co_await Platform::NextFrame{};
    if (!self)
        co_return;
    Platform::Ref<MonsterSlot> slot = self->GetMonsterSlot(result->Slot);
    self->AddBattleEvent(NameOf(slot.Get()) + " is resting!");
    self->ShowBanner("Get some rest, " + self->NameAt(result->Slot) + "!");
    co_await Platform::WaitForSeconds(0.5);
    if (!self)
        co_return;
    co_await PlayEffectCR(self, "resting", slot, {});
    if (!self)
        co_return;
    // Hp and Sp are handed over as the result gives them, after the resting effect, so the bars
    // change only when it has ended.
    if (MonsterSlot* live = slot.Get(); live && live->IsBound())
        live->UpdateSlot(result->Skip->Hp, result->Skip->Sp, false);
    self->DestroyEffect();
    self->HideBanner();
    co_await Platform::WaitForSeconds(0.3);
}

Platform::Routine BattleManager::ShowBuffDamageEffect(Platform::Ref<BattleManager> self,
                                                      std::shared_ptr<D::BaseResult> result) {
    const D::BuffDamageResult& part = *result->BuffDamage;
    // The raw text serves as the effect id, while the banner and battle log get its OneLine form.
    const std::string reaction = part.Reaction.value_or("");
    const std::string name = NameOf(self->GetMonsterSlot(result->Slot));
    self->AddBattleEvent(name + " takes damage from " + Log::OneLine(reaction) + "!");
    self->ShowBanner(name + " is " + Log::OneLine(reaction) + "!");
    co_await Platform::WaitForSeconds(0.5);
    if (!self)
        co_return;
    for (const auto& damage : part.Damages) {
        if (!damage)
            continue;
        // Clears the effect of the previous pass. With two damages, the first pass finds nothing
        // to destroy, the second removes the first effect, and the call after the loop removes the
        // last.
        self->DestroyEffect();
        Platform::Ref<MonsterSlot> target = self->GetMonsterSlot(damage->TargetSlot);
        if (MonsterSlot* live = Live(target.Get())) {
            if (auto* label = live->hpStatsText.Get())
                label->SetText(fmt::format("-{}HP", damage->Dmg));
            live->AddHP(-static_cast<std::int64_t>(damage->Dmg));
        }
        // The struck position is passed in the attacker's place, with an empty target list.
        co_await PlayEffectCR(self, reaction, target, {});
        if (!self)
            co_return;
        // The buff is stopped only after its last damage has been shown, and Live is asked again
        // because the position may have changed during the effect.
        if (part.HasFinished)
            if (MonsterSlot* live = Live(target.Get()))
                live->StopBuff();
    }
    co_await Platform::WaitForSeconds(0.1);
    if (!self)
        co_return;
    self->DestroyEffect();
    self->HideBanner();
    co_await Platform::NextFrame{};
}

Platform::Routine BattleManager::ShowReactionEffect(Platform::Ref<BattleManager> self,
                                                    std::shared_ptr<D::BaseResult> result) {
    const std::string reaction = Log::OneLine(result->Reaction.value_or(""));
    Log::Warning("Reaction {} on slot {}", reaction, result->Slot);
    Platform::Ref<MonsterSlot> slot = self->GetMonsterSlot(result->Slot);
    // Zero alpha hides the icon of the last attack's element while leaving its sprite loaded.
    if (MonsterSlot* live = Live(slot.Get()))
        if (auto* icon = live->monsterLastAttackTypeImg.Get())
            icon->color.a = 0.0f;
    self->ShowBanner("Elemental Reaction: " + reaction + "!");
    self->AddBattleEvent(NameOf(slot.Get()) + " is " + reaction + "!");
    co_await PlayEffectCR(self, "Burning", slot, {});
    if (!self)
        co_return;
    // The buff appears once the effect has ended, and takes the reaction text unaltered, not the
    // OneLine form used for display.
    if (MonsterSlot* live = Live(slot.Get()))
        live->ShowBuff(result->Reaction.value_or(""));
    co_await Platform::WaitForSeconds(1.0);
    if (!self)
        co_return;
    self->HideBanner();
    self->DestroyEffect();
    co_await Platform::NextFrame{};
}

}  // namespace Harrowlane::Core::Battle
