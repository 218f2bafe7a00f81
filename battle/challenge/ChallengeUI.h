#pragma once
// The world's challenge prompts. The outgoing one: a tap on another player's avatar (through the room's
// click handler and UIManager::ShowOutChallenge) shows "Challenge Player<id> ?" beside the avatar; Yes
// sends ChallengePlayer (909) once, No sends nothing, and both give the HUD, the interaction list and
// movement back (UIManager::CloseOutChallenge). The incoming one: a 909 shows "Player<id> is challenging
// you!" with a bar running down for 5 s; Accept or Decline sends ChallengePlayerReply (910) with the ids
// swapped, and an unanswered prompt declines by itself once, at 5 s. It leaves the HUD and movement alone.
//
// Taps. Every frame while enabled, a pointer going down that no UI tap target takes is cast from the main
// camera into the physics world; a hit on an object tagged "Player" calls its PlayerController's
// OnPlayerClicked (a "Player" without one is a warning). A tap on a HUD button over an avatar is the
// button's alone.
//
// Lifecycle. Wakes: the No button is wired. Enabled: the store's StartBattleResponse (904) is followed,
// through one Subscriptions, until disabled. Init (the world UI's start) enables the prompts; Clear (the
// world UI's end) stops the countdown and hides both panels without replying. Dropped unanswered, with a
// warning: a challenge while disabled, while the incoming prompt is up, and once a battle has started:
// from the server's 904 (the room is still there while the battle scene loads, and routes challenges
// here) until the next Init, and while a battle controller exists. Main thread only.
#include <cstdint>
#include <string>

#include "backend/data/ChallengePlayer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/controls/ChallengeUIControl.h"

class ChallengeUI : public Platform::Component, public Harrowlane::Core::Managers::ChallengeUIControl {
public:
    std::string TypeName() const override { return "ChallengeUI"; }

    static constexpr float kCountdown = 5.0f;

    Platform::Ref<Platform::UI::RectTransform> outChallengePanel;
    Platform::Ref<Platform::UI::Text> outChallengeText;
    Platform::Ref<Platform::UI::Button> outChallengeYesBtn, outChallengeNoBtn;
    Platform::Ref<Platform::UI::RectTransform> inChallengePanel;
    Platform::Ref<Platform::UI::Text> inChallengeText;
    Platform::Ref<Platform::UI::Button> inChallengeAcceptBtn, inChallengeDeclineBtn;
    Platform::Ref<Platform::UI::Image> inChallengeFillImage;
    bool isEnabled = false;

    void Init() override;
    void Clear() override;
    void Enable(bool enable);
    void ShowOutChallengeUI(std::int32_t playerID, std::int32_t opponentID, float x, float y,
                            float z) override;
    void ShowInChallengeUI(const Backend::Gloamkin::Data::ChallengePlayer& msg) override;

    bool IsCountingDown() const { return inchallengeCR_.IsRunning(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnOutChallengeYesClicked(std::int32_t playerID, std::int32_t opponentID);
    void OnOutChallengeNoClicked();
    void Answer(const Backend::Gloamkin::Data::ChallengePlayer& msg, bool accepted);
    static Platform::Routine InChallengeTimer(Platform::Ref<ChallengeUI> self,
                                              Backend::Gloamkin::Data::ChallengePlayer msg);

    Platform::RoutineHandle inchallengeCR_;
    Platform::Subscription noClick_, yesClick_, acceptClick_, declineClick_;
    Platform::Subscriptions store_;
    bool battleStarted_ = false;
};
