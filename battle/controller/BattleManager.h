#pragma once
// The controller of the battle scene: it joins the battle the server started, binds each state's
// fighters to the four positions, runs the input phase (one action per living position the player
// controls, each sent as it is chosen, the next asked 0.5 s later), plays each resolved round back, opens
// the result screen and leaves.
//
// Lifecycle. Wakes: publishes itself as instance() (none once it is destroyed), wires the four buttons,
// shows the waiting hint, initialises the ability menu, frees the pointer, collects the battle UI's
// "OnEnter" and "OnExit" tweens. Enabled: the five store events (OnGameError, OnGameNote, OnBattleData,
// OnBattleResult, OnPlayerLeftBattle) through one Subscriptions, from a table of named handlers, while a
// socket exists. Disabled: every sprite handle of the cache is released, then the handlers go. First
// frame: JoinBattleRequest (905).
//
// States. The opening state (round 0) binds, hides the hint and, a frame later, starts the input phase.
// Each later state (its round above the last) binds and starts the round's playback; one that arrives
// during an input phase ends that phase first (panel hidden, menus closed, nothing more sent for it),
// one that arrives during playback waits until the playback ends. Dropped with a warning: a state
// without a round, one whose round is not above the last, a second opening state, any state once the
// result is shown, and a state without a fighter of the player (the waiting hint stays).
//
// Input. Item taps count only while a position waits; the item is sent once and then forgotten. The
// result screen opens once (a win, a loss or the opponent's forfeit), ending input and playback; leaving
// (its close, or the leave button) sends LeaveBattleRequest (906) once and returns to the room.
//
// Positions nobody fills are unbound: loops and lookups skip them. Main thread only.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "backend/common/GameError.h"
#include "backend/common/GameNote.h"
#include "backend/data/BaseAction.h"
#include "backend/data/BattleData.h"
#include "backend/data/BattleResult.h"
#include "backend/data/BattleRound.h"
#include "backend/data/FighterData.h"
#include "backend/data/ItemData.h"
#include "backend/data/PlayerLeftBattle.h"
#include "battle/camera/BattleCamManager.h"
#include "battle/effects/EffectCache.h"
#include "battle/effects/EffectPlayer.h"
#include "battle/field/MonsterSlot.h"
#include "battle/menus/AbilitySelectionUI.h"
#include "battle/menus/MonsterSwapUI.h"
#include "battle/result/BattleResultUI.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/tween/TweenComponent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/controls/BattleUIControl.h"
#include "shell/ui/SpriteCache.h"

namespace Harrowlane::Core::Battle {

class BattleManager : public Platform::Component, public Managers::BattleUIControl {
public:
    using Data_t = Backend::Gloamkin::Data::BattleData;
    using FighterPtr = std::shared_ptr<Backend::Gloamkin::Data::FighterData>;
    using ActionPtr = std::shared_ptr<Backend::Gloamkin::Data::BaseAction>;

    static constexpr const char* kForfeit = "You won! Your opponent has forfeited the battle.";

    std::string TypeName() const override { return "BattleManager"; }

    // Scene fields.
    Platform::Ref<Platform::GameObject> battleCanvas;
    Platform::Ref<Platform::UI::Button> LeaveButton, AbilityButon, SwapButton, InventoryButton;
    std::vector<Platform::Ref<MonsterSlot>> MyMonsters, OtherMonsters;
    Platform::Ref<Platform::GameObject> optionsPanel, monsterPanel, waitingHint;
    Platform::Ref<AbilitySelectionUI> abilitySelection;
    Platform::Ref<MonsterSwapUI> monsterSwap;
    Platform::Ref<::BattleResultUI> BattleResultUI;
    Platform::Ref<BattleCamManager> battleCam;
    std::vector<Platform::Ref<Platform::UI::Text>> battleEventTxts;
    Platform::Ref<Platform::UI::Text> abilityOverlayText;
    Platform::Ref<Platform::TweenComponent> abilityOverlayTween;
    float UIStatsUpdateSpeed = 5.0f;

    static BattleManager* instance();

    // Read by the other screens.
    bool IsPvp = false;
    std::shared_ptr<Data_t> Data;
    FighterPtr MyFighter;
    std::vector<FighterPtr> MyTeam, OtherTeam;
    std::int32_t myId = 0;
    std::int32_t currentSlot = 0;
    bool waitingForPlayerAction = false;
    ActionPtr abilityAction;
    std::shared_ptr<Backend::Gloamkin::Data::ItemData> selectedItem;
    std::array<std::string, 3> battleEvents;

    // Called by the UI manager, the menus and the inventory.
    void ShowBattleUI() override;
    void HideBattleUI();
    void OnAbilityAction(ActionPtr action);
    void OnMonsterSelected(int slot);
    void UseItem(std::shared_ptr<Backend::Gloamkin::Data::ItemData> item);
    void SetEnemyMonstersInteractable(bool enable);
    void ClearAllMonsterSelection();
    void EndBattleScene();
    MonsterSlot* GetMonsterSlot(int slotID) const;
    std::vector<MonsterSlot*> GetMonsterSlots(const std::vector<std::int32_t>& dmgSlotIDs) const;
    void AddBattleEvent(const std::string& eventText);
    void ShowResultScreen(const std::string& result);

    // The battle's sprite table (the menus and panels load their icons here).
    void LoadSprite(std::string_view path, Platform::UI::Image& imageContainer);
    void LoadElementSprite(std::string_view name, Platform::UI::Image& imageContainer);
    void LoadAbilitySprite(std::string_view name, Platform::UI::Image& imageContainer);
    UI::SpriteCache& Sprites() { return sprites_; }

    // The battle's effects: LoadEffect leaves a new instance of the id's template in effectPlayer, or
    // none (with a warning) when the template is missing, so a failed load never leaves the previous
    // instance in its place. A nested routine: co_await it in playback.
    Platform::Ref<EffectPlayer> effectPlayer;
    static Platform::Routine LoadEffect(Platform::Ref<BattleManager> self, std::string effectID);
    EffectCache& Effects() { return effects_; }

    // Where the battle stands (for tests and tools).
    bool InInputPhase() const { return inputPhase_.IsRunning(); }
    bool InPlayback() const { return playback_.IsRunning(); }
    bool IsResultShown() const { return resultShown_; }
    bool HasLeft() const { return left_; }

    // Button handlers.
    void OnLeaveClicked();
    void OnAbilityClicked();
    void OnSwapClicked();
    void OnInventoryClicked();

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Handler;
    static const Handler kHandlers[];

    void OnGameError(const std::shared_ptr<Backend::Common::Data::GameError>& msg);
    void OnGameNote(const std::shared_ptr<Backend::Common::Data::GameNote>& msg);
    void OnBattleData(const std::shared_ptr<Data_t>& data);
    void OnBattleResult(const std::shared_ptr<Backend::Gloamkin::Data::BattleResult>& msg);
    void OnPlayerLeftBattle(const std::shared_ptr<Backend::Gloamkin::Data::PlayerLeftBattle>& msg);

    bool Accept(const Data_t& data) const;
    void TakeState(const std::shared_ptr<Data_t>& data);
    void Bind();
    void StartInputPhase();
    void StopInputPhase();
    void AfterPlayback();
    template <class T>
    void Send(const T& record);

    static Platform::Routine BattleStartCR(Platform::Ref<BattleManager> self);
    static Platform::Routine ExecuteBattleRound(Platform::Ref<BattleManager> self);
    static Platform::Routine ShowBattleRoundCR(Platform::Ref<BattleManager> self,
                                               std::shared_ptr<Backend::Gloamkin::Data::BattleRound> round,
                                               int winningTeam);
    static Platform::Routine EndBattleCR(Platform::Ref<BattleManager> self);
    static Platform::Routine OnSwapClickedCR(Platform::Ref<BattleManager> self);
    static Platform::Routine OnInventoryClickedCR(Platform::Ref<BattleManager> self);

    // The parts of one result, each a nested routine of the round, and what they share.
    using ResultPtr = std::shared_ptr<Backend::Gloamkin::Data::BaseResult>;
    static Platform::Routine ShowItemEffect(Platform::Ref<BattleManager> self, ResultPtr result);
    static Platform::Routine ShowSwapEffect(Platform::Ref<BattleManager> self, ResultPtr result);
    static Platform::Routine ShowAbilityEffect(Platform::Ref<BattleManager> self, ResultPtr result);
    static Platform::Routine ShowSkipEffect(Platform::Ref<BattleManager> self, ResultPtr result);
    static Platform::Routine ShowBuffDamageEffect(Platform::Ref<BattleManager> self, ResultPtr result);
    static Platform::Routine ShowReactionEffect(Platform::Ref<BattleManager> self, ResultPtr result);
    // Loads the effect, binds it to the attacker and the targets, initialises and plays it and waits its
    // total duration; a template that gives no instance is skipped with a warning.
    static Platform::Routine PlayEffectCR(Platform::Ref<BattleManager> self, std::string effectID,
                                          Platform::Ref<MonsterSlot> attacker,
                                          std::vector<Platform::Ref<MonsterSlot>> targets);
    void DestroyEffect();
    // The effect instance destroyed, the feedback camera reset and hidden, the ground camera shown.
    void ResetEffectView();
    void ShowBanner(const std::string& text);
    void HideBanner();
    // The name of the species of the monster at that slot of the state ("" for none).
    std::string NameAt(std::int32_t slot) const;
    std::vector<MonsterSlot*> AllSlots() const;

    EffectCache effects_;
    UI::SpriteCache sprites_;
    std::vector<Platform::Ref<Platform::TweenComponent>> entryTweens_, exitTweens_;
    // The screen was sent off (HideBattleUI) and not brought back yet.
    bool battleUiHidden_ = false;
    Platform::Subscriptions buttons_, handlers_;
    Platform::RoutineHandle inputPhase_, playback_;
    std::deque<std::shared_ptr<Data_t>> waitingStates_;  // arrived during playback
    std::int32_t lastRound_ = -1;
    bool resultShown_ = false, left_ = false;
};

}  // namespace Harrowlane::Core::Battle
