#pragma once
// One battlefield position: the monster of the latest battle state bound to it, its UI (name and level,
// HP and SP bars with their numbers, the damage text, the last-attack element icon, the buff loop) and
// its model (MonsterObject).
//
// Binding. UpdateData binds a monster of a state; a position whose entry has no monster, or whose slot
// number the state does not have, is unbound: no Data, UI hidden, model gone, and every loop and lookup
// of the controller skips it. InitSlot sets the bars from the data at once; UpdateSlot sets them to given
// values (the bars jump: fill and numbers written at once) and may load the model again.
//
// Bars. Each frame, while a bar animates, its displayed value moves towards its target by
// deltaTime × speed of the gap (the controller's UIStatsUpdateSpeed), snapping once within 0.5; the
// number shows the displayed value rounded half to even over the maximum, the fill their ratio (an empty
// bar for a maximum of 0). Targets saturate instead of overflowing. When the monster's HP is 0 or less
// and the displayed HP falls below 0.5, the monster is removed (Kill, once).
//
// Model. Loaded a frame after InitSlot(true) from ModelFolder + species number + TemplateExtension. A
// newer load supersedes one in flight, whose handle is released; a model loaded for a new monster clears
// the removal and switches the collider back on, so a monster swapped into a fainted position can be
// tapped and can faint again. The slot's model handle is released on Kill, on the next model and when
// the slot is destroyed. A tap on the model invokes OnSelected with the slot number.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "backend/data/BaseAction.h"
#include "backend/data/FighterData.h"
#include "backend/data/MonsterData.h"
#include "backend/data/SlotData.h"
#include "battle/field/MonsterObject.h"
#include "platform/content/Content.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Harrowlane::Core::Battle {

// The kinds of the stats-update feedback.
enum class EventType { HPEvent = 0, SPEvent = 1, XPEvent = 2, AttackEvent = 3 };

class MonsterSlot : public Platform::Component {
public:
    std::string TypeName() const override { return "MonsterSlot"; }

    // Scene fields.
    Platform::Ref<Platform::GameObject> slotContainer;
    Platform::Ref<Platform::UI::Text> monsterNameText, hpText, spText, hpStatsText;
    Platform::Ref<Platform::UI::Image> hpIndicatorImg, spIndicatorImg, monsterLastAttackTypeImg, BuffImage;
    Platform::Ref<Platform::GameObject> SelectionPanel;
    Platform::Ref<Platform::UI::Button> ConfirmSelectionButton, CancelSelectionButton;
    Platform::Ref<MonsterObject> monsterObj;

    // State.
    std::shared_ptr<Backend::Gloamkin::Data::MonsterData> Data;
    std::shared_ptr<Backend::Gloamkin::Data::FighterData> Fighter;
    std::int32_t Slot = 0;
    bool IsControlled = false;
    std::function<void(int)> OnSelected;
    std::function<void(std::shared_ptr<Backend::Gloamkin::Data::BaseAction>)> OnAbilityAction;
    std::int32_t HP = 0, SP = 0;
    float uiHP = 0, uiSP = 0;
    bool shouldUpdateHP = false, shouldUpdateSP = false;
    bool isKilled = false;
    Platform::ContentHandle<Platform::TemplateAsset> monsterAssetRef;
    Platform::ContentHandle<std::vector<Platform::Sprite>> buffAssetRef;

    bool IsBound() const { return Data != nullptr; }
    bool IsAlive() const { return Data && Data->HP() > 0; }
    Platform::Transform& MonsterObjTransform() const;

    void UpdateData(int slot, std::shared_ptr<Backend::Gloamkin::Data::SlotData> slotData,
                    std::shared_ptr<Backend::Gloamkin::Data::FighterData> fighterData, bool isControlled);
    // No monster here: Data cleared, UI hidden, model gone.
    void Unbind();
    void InitSlot(bool updateMonsterModel);
    void UpdateSlot(int hp, int sp, bool updateMonsterModel);
    void ForceUpdateStats();
    // Saturating changes of the bar targets (playback lowers them by the round's damages).
    void AddHP(std::int64_t delta);
    void AddSP(std::int64_t delta);
    void PlayStatsFeedback(EventType eventType);
    void ShowBuff(const std::string& buffName);
    void StopBuff();
    void Kill();
    void SetInteractable(bool enable);
    void OnSelectionConfirmed();
    void OnSelectedClicked() { OnSelectionConfirmed(); }
    void OnSelectionCancelled();

    // The displayed number of a bar: value rounded half to even; 0 for what is no number.
    static std::string BarText(float ui, std::int32_t maximum);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static Platform::Routine LoadModelCR(Platform::Ref<MonsterSlot> self, std::uint64_t ticket);
    static Platform::Routine BuffLoopCR(Platform::Ref<MonsterSlot> self, std::string path);
    // One step of a bar; true when it reached its target.
    bool StepBar(float& ui, std::int32_t target, std::int32_t maximum, Platform::UI::Image* fill,
                 Platform::UI::Text* text) const;
    void WriteBar(float ui, std::int32_t maximum, Platform::UI::Image* fill, Platform::UI::Text* text) const;
    void ShowContainer(bool show);
    float Speed() const;

    std::uint64_t modelTicket_ = 0;
    Platform::ContentHandle<Platform::TemplateAsset> pendingModel_;
    Platform::RoutineHandle buffLoop_;
    Platform::Subscription modelTap_;
    Platform::Subscriptions panelButtons_;
};

}  // namespace Harrowlane::Core::Battle
