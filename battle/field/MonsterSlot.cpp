/*
 * Runs one battle position: binds monster data to it, loads the model and moves the HP and SP
 * bars. UpdateData comes first, since InitSlot, UpdateSlot and Update change nothing while Data is
 * null. HP and SP are the values the bars head for, uiHP and uiSP the ones on show, and the
 * shouldUpdate flags let Update close the gap frame by frame. Models arrive through LoadModelCR,
 * where modelTicket_ tells the current load from older ones. Death is acted on in Update, once the
 * HP bar has drained.
 */
#include "battle/field/MonsterSlot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "backend/data/config/MonsterConf.h"
#include "battle/controller/BattleManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "world/characters/EncounterObject.h"

namespace Harrowlane::Core::Battle {

using Platform::Log;
namespace D = Backend::Gloamkin::Data;

namespace {

std::int32_t Saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void ReleaseIfValid(Platform::ContentHandleBase& handle) {
    if (handle.IsValid())
        handle.Release();
}

std::string SpeciesName(const D::MonsterData& monster) {
    auto conf = monster.Config();
    return conf && conf->Name ? *conf->Name : std::string();
}

}  // namespace

void MonsterSlot::Awake() {
    shouldUpdateHP = shouldUpdateSP = false;
    if (SelectionPanel) {
        if (auto* b = ConfirmSelectionButton.Get())
            panelButtons_ += b->onClick.Subscribe([this] { OnSelectionConfirmed(); });
        if (auto* b = CancelSelectionButton.Get())
            panelButtons_ += b->onClick.Subscribe([this] { OnSelectionCancelled(); });
    }
}

// Falls back to the slot's own transform, so callers get a position even without a monster object.
Platform::Transform& MonsterSlot::MonsterObjTransform() const {
    if (auto* obj = monsterObj.Get())
        return obj->GetTransform();
    return GetTransform();
}

// Only rebinds the data: bars, texts and model stay as they are until InitSlot or UpdateSlot is
// called. A slot without a monster is emptied through Unbind instead.
void MonsterSlot::UpdateData(int slot, std::shared_ptr<D::SlotData> slotData,
                             std::shared_ptr<D::FighterData> fighterData, bool isControlled) {
    Log::Warning("Update Data");
    if (!slotData || !slotData->Monster) {
        Log::Warning("battle slot {} has no monster: its position stays empty", slot);
        Unbind();
        return;
    }
    const auto& next = slotData->Monster;
    // Compared before Data is replaced, as the old XP and level are out of reach afterwards.
    if (Data && Data->Xp < next->Xp) {
        Log::Info("XP Changed: {} => {}", Data->Xp, next->Xp);
        if (Data->Level() < next->Level())
            Log::Info("LEVEL UP!!!: {} => {}", Data->Level(), next->Level());
    }
    Data = next;
    Fighter = std::move(fighterData);
    IsControlled = isControlled;
    Slot = slot;
    if (!IsAlive())
        Log::Warning("This monster should die in this round slot:{}", slot);
}

void MonsterSlot::Unbind() {
    Data = nullptr;
    Fighter = nullptr;
    IsControlled = false;
    shouldUpdateHP = shouldUpdateSP = false;
    // A load still waiting finds its ticket out of date and ends without touching the slot, so it
    // cannot bring a model back into an emptied position.
    ++modelTicket_;
    ReleaseIfValid(pendingModel_);
    ReleaseIfValid(monsterAssetRef);
    if (auto* obj = monsterObj.Get())
        obj->Kill();
    StopBuff();
    ShowContainer(false);
}

void MonsterSlot::InitSlot(bool updateMonsterModel) {
    Log::Warning("Init Slot");
    if (!Data)
        return;
    uiHP = static_cast<float>(HP = Data->HP());
    uiSP = static_cast<float>(SP = Data->STA());
    if (auto* t = hpText.Get())
        t->SetText("");
    if (auto* t = spText.Get())
        t->SetText("");
    if (updateMonsterModel) {
        // A newer load supersedes the one in flight: its handle goes back now.
        ReleaseIfValid(pendingModel_);
        // With load 4 in flight, the ticket becomes 5; when load 4 resumes it sees that 4 is not 5
        // and stops.
        StartCoroutine(LoadModelCR(this, ++modelTicket_));
    }
}

void MonsterSlot::UpdateSlot(int hp, int sp, bool updateMonsterModel) {
    Log::Warning("Update Slot");
    if (!Data)
        return;
    if (updateMonsterModel)
        ReleaseIfValid(monsterAssetRef);
    // Must run before the assignments below: InitSlot fills the same fields from Data and would
    // overwrite the hp and sp passed in.
    InitSlot(updateMonsterModel);
    uiHP = static_cast<float>(HP = hp);
    uiSP = static_cast<float>(SP = sp);
    // The bars jump: fill and numbers show the new values at once.
    WriteBar(uiHP, Data->GetMax(D::Stat::HP), hpIndicatorImg.Get(), hpText.Get());
    WriteBar(uiSP, Data->GetMax(D::Stat::STA), spIndicatorImg.Get(), spText.Get());
}

// Takes new goals from Data but leaves uiHP and uiSP alone, so the bars glide there, whereas
// UpdateSlot makes them jump.
void MonsterSlot::ForceUpdateStats() {
    if (!Data)
        return;
    HP = Data->HP();
    SP = Data->STA();
    shouldUpdateHP = shouldUpdateSP = true;
}

// Moves only the bar's goal; Data is untouched and the bar starts moving when PlayStatsFeedback
// raises the flag. The sum is made in 64 bits and then limited, so 2000000000 plus 500000000 gives
// 2147483647 instead of wrapping round.
void MonsterSlot::AddHP(std::int64_t delta) {
    HP = Saturate(static_cast<std::int64_t>(HP) + delta);
}

void MonsterSlot::AddSP(std::int64_t delta) {
    SP = Saturate(static_cast<std::int64_t>(SP) + delta);
}

void MonsterSlot::PlayStatsFeedback(EventType eventType) {
    static constexpr const char* kNames[] = {"HPEvent", "SPEvent", "XPEvent", "AttackEvent"};
    const auto kind = static_cast<int>(eventType);
    Log::Warning("PlayStatsFeedback : {}", kind >= 0 && kind < 4 ? kNames[kind] : "?");
    switch (eventType) {
        case EventType::HPEvent:
            if (auto* t = hpStatsText.Get())
                t->GetGameObject().SetActive(true);
            shouldUpdateHP = true;
            break;
        case EventType::SPEvent:
            shouldUpdateSP = true;
            break;
        case EventType::XPEvent:
            break;
        case EventType::AttackEvent:
            if (auto* obj = monsterObj.Get())
                obj->AttackAnim();
            break;
    }
}

void MonsterSlot::ShowBuff(const std::string& buffName) {
    // At most one loop may run, since both would write to the same image and handle. The handle of
    // the stopped loop is released by the new one before it loads.
    if (buffLoop_)
        StopCoroutine(buffLoop_);
    buffLoop_ = StartCoroutine(BuffLoopCR(this, "Assets/Effects/Buffs/" + buffName + ".png"));
}

void MonsterSlot::StopBuff() {
    if (buffLoop_) {
        StopCoroutine(buffLoop_);
        buffLoop_ = {};
        ReleaseIfValid(buffAssetRef);
    }
    if (auto* image = BuffImage.Get())
        image->GetGameObject().SetActive(false);
}

// Acts once per model: isKilled blocks repeated calls until LoadModelCR has put a new model in
// place.
void MonsterSlot::Kill() {
    if (isKilled)
        return;
    StopBuff();
    Log::Warning("Monster killed : {}", Data && Data->Id ? Log::OneLine(*Data->Id) : std::string());
    if (auto* obj = monsterObj.Get())
        obj->Kill();
    isKilled = true;
    ReleaseIfValid(monsterAssetRef);
}

void MonsterSlot::SetInteractable(bool enable) {
    if (!IsAlive())
        return;
    if (auto* obj = monsterObj.Get())
        obj->SetInteractable(enable);
}

void MonsterSlot::OnSelectionConfirmed() {
    if (auto* obj = monsterObj.Get())
        obj->HighlightMonster(true);
    if (OnSelected)
        OnSelected(Slot);
    if (auto* panel = SelectionPanel.Get())
        panel->SetActive(false);
}

void MonsterSlot::OnSelectionCancelled() {
    // Clears the selected mark as well as the highlight, so hover works on the model again.
    if (auto* obj = monsterObj.Get())
        obj->DeselectMonster();
    if (auto* panel = SelectionPanel.Get())
        panel->SetActive(false);
}

// Rounds to a whole number, so 41.6 of 80 reads "42/80". A value that is not finite shows as 0,
// and the limits keep the conversion to an integer in range.
std::string MonsterSlot::BarText(float ui, std::int32_t maximum) {
    const float shown = std::isfinite(ui) ? std::nearbyint(ui) : 0.0f;
    const auto whole = static_cast<long long>(std::clamp(shown, -2.0e9f, 2.0e9f));
    return fmt::format("{}/{}", whole, maximum);
}

void MonsterSlot::WriteBar(float ui, std::int32_t maximum, Platform::UI::Image* fill,
                           Platform::UI::Text* text) const {
    if (fill)
        fill->SetFillAmount(maximum > 0 ? ui / static_cast<float>(maximum) : 0.0f);
    if (text)
        text->SetText(BarText(ui, maximum));
}

bool MonsterSlot::StepBar(float& ui, std::int32_t target, std::int32_t maximum, Platform::UI::Image* fill,
                          Platform::UI::Text* text) const {
    // The share of the remaining gap covered in this frame. At 0.02 s and speed 5 it is 0.1, so a
    // bar at 100 heading for 50 goes to 95, then 90.5. The limit of 1 keeps a long frame from
    // overshooting the goal.
    const float t = std::clamp(Platform::Time::deltaTime() * Speed(), 0.0f, 1.0f);
    const float goal = static_cast<float>(target);
    if (!std::isfinite(ui))
        ui = goal;
    ui = std::max(0.0f, ui + (goal - ui) * t);
    WriteBar(ui, maximum, fill, text);
    // Steps that shrink with the gap would approach the goal without end, so the last half point
    // is jumped and true tells the caller to stop.
    if (std::fabs(ui - goal) < 0.5f) {
        ui = goal;
        WriteBar(ui, maximum, fill, text);
        return true;
    }
    return false;
}

float MonsterSlot::Speed() const {
    const BattleManager* controller = BattleManager::instance();
    const float speed = controller ? controller->UIStatsUpdateSpeed : 5.0f;
    // A speed that is not a number would pass through the clamp in StepBar and spoil the bar's
    // value.
    return std::isfinite(speed) ? speed : 5.0f;
}

void MonsterSlot::Update() {
    if (!Data)
        return;
    if (shouldUpdateHP) {
        if (StepBar(uiHP, HP, Data->GetMax(D::Stat::HP), hpIndicatorImg.Get(), hpText.Get()))
            shouldUpdateHP = false;
        // Stays inside the flag's block and after the step, so the frame in which the bar snaps to
        // 0 and the flag drops still gets here. The monster thus goes only when its bar looks
        // empty.
        if (Data->HP() <= 0 && uiHP < 0.5f)
            Kill();
    }
    if (shouldUpdateSP && StepBar(uiSP, SP, Data->GetMax(D::Stat::STA), spIndicatorImg.Get(), spText.Get()))
        shouldUpdateSP = false;
}

void MonsterSlot::ShowContainer(bool show) {
    if (auto* c = slotContainer.Get())
        c->SetActive(show);
}

void MonsterSlot::OnDestroy() {
    ReleaseIfValid(pendingModel_);
    ReleaseIfValid(monsterAssetRef);
    ReleaseIfValid(buffAssetRef);
}

// Loads the model for Data's Type and puts it in the slot. The slot may be destroyed, emptied or
// given a newer load during each wait, so self and the ticket are tested after both.
Platform::Routine MonsterSlot::LoadModelCR(Platform::Ref<MonsterSlot> self, std::uint64_t ticket) {
    // Several InitSlot calls within one frame cost one load: by the next frame only the last
    // ticket still matches.
    co_await Platform::NextFrame{};
    if (!self || self->modelTicket_ != ticket || !self->Data)
        co_return;
    const std::string path = std::string(Level::EncounterObject::ModelFolder) +
                             std::to_string(self->Data->Type) +
                             std::string(Level::EncounterObject::TemplateExtension);
    self->pendingModel_ = Platform::Content::LoadTemplate(path);
    auto over = [&self, ticket] {
        // The ticket is tested before the handle, because after a newer InitSlot pendingModel_ no
        // longer belongs to this load.
        return !self || self->modelTicket_ != ticket || !self->pendingModel_.IsValid() ||
               self->pendingModel_.IsDone();
    };
    co_await Platform::WaitUntil(over);
    if (!self || self->modelTicket_ != ticket)
        co_return;  // superseded: the newer load released this one's handle
    MonsterSlot& slot = *self;
    ReleaseIfValid(slot.monsterAssetRef);
    // The exchange empties pendingModel_, so the next InitSlot cannot release the handle that
    // monsterAssetRef now holds.
    slot.monsterAssetRef = std::exchange(slot.pendingModel_, {});
    std::shared_ptr<const Platform::TemplateAsset> model;
    if (!slot.monsterAssetRef.IsValid() || slot.monsterAssetRef.HasFailed())
        Log::Warning("Monster model {} was not loaded{}", path,
                     slot.monsterAssetRef.IsValid() ? ": " + slot.monsterAssetRef.Error() : std::string());
    else
        model = slot.monsterAssetRef.Result();
    if (!model)
        Log::Warning("Monster asset not found");
    else if (auto* obj = slot.monsterObj.Get()) {
        obj->Init(*model);
        // Lets Kill work again for the new model.
        slot.isKilled = false;
    }
    if (auto* obj = slot.monsterObj.Get())
        slot.modelTap_ = obj->OnSelected.Subscribe([&slot] { slot.OnSelectedClicked(); });
    if (auto* name = slot.monsterNameText.Get())
        name->SetText(fmt::format("{} Lvl{}", SpeciesName(*slot.Data), slot.Data->Level()));
    // InitSlot blanked the numbers; with the flags up, Update writes them again even if the values
    // have not changed.
    slot.shouldUpdateHP = slot.shouldUpdateSP = true;
    slot.ShowContainer(true);
}

// Shows a buff's sprites in turn until StopCoroutine ends it or the slot is gone. It needs no
// ticket, as ShowBuff stops the previous loop before starting this one.
Platform::Routine MonsterSlot::BuffLoopCR(Platform::Ref<MonsterSlot> self, std::string path) {
    if (auto* image = self->BuffImage.Get())
        image->GetGameObject().SetActive(false);
    ReleaseIfValid(self->buffAssetRef);
    self->buffAssetRef = Platform::Content::LoadSpriteSheet(path);
    auto over = [&self] { return !self || !self->buffAssetRef.IsValid() || self->buffAssetRef.IsDone(); };
    co_await Platform::WaitUntil(over);
    if (!self)
        co_return;
    auto sheet = self->buffAssetRef.IsValid() ? self->buffAssetRef.Result() : nullptr;
    if (!sheet) {
        Log::Warning("buff sprite not found at path:  {}", path);
        co_return;
    }
    // An empty sheet has no sprite at index 0, and its size would be a division by zero in the
    // loop's remainder.
    if (sheet->empty()) {
        Log::Warning("buff sprite sheet not loaded properly : {}", path);
        co_return;
    }
    auto* image = self->BuffImage.Get();
    if (!image)
        co_return;
    image->GetGameObject().SetActive(true);
    // The index wraps at the end: four sprites run 0, 1, 2, 3, 0, at 0.1 s each.
    for (std::size_t index = 0;; index = (index + 1) % sheet->size()) {
        // Fetched anew each round, since the image may disappear during the wait.
        if (auto* img = self->BuffImage.Get())
            img->sprite = std::make_shared<const Platform::Sprite>((*sheet)[index]);
        co_await Platform::WaitForSeconds(0.1);
        if (!self)
            co_return;
    }
}

}  // namespace Harrowlane::Core::Battle
