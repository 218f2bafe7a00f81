/*
 * Turns taps on avatars and incoming challenge records into two prompts, and the player's answers
 * into records for the socket. isEnabled gates the tap test and both prompts, while battleStarted_
 * blocks just the incoming one. An incoming prompt is settled by a button through Answer or by the
 * InChallengeTimer routine; inchallengeCR_ links the two, so that a click stops the timer before
 * replying. Button handlers that carry ids are attached anew for each prompt.
 */
#include "battle/challenge/ChallengeUI.h"

#include <algorithm>

#include "backend/data/ChallengePlayerReply.h"
#include "backend/data/StartBattleResponse.h"
#include "backend/net/DataStore.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "battle/controller/BattleManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/ui/EventSystem.h"
#include "shell/Shell.h"
#include "shell/managers/UIManager.h"
#include "world/room/PlayerController.h"

namespace D = Backend::Gloamkin::Data;
using Platform::Log;

namespace {

// Without a socket the record is dropped silently, and the callers still close their prompts.
template <class T>
void Send(const T& record) {
    if (auto* socket = Backend::Server::Socket())
        socket->Send(record);
}

void Show(const Platform::Ref<Platform::UI::RectTransform>& panel, bool show) {
    if (auto* p = panel.Get())
        p->GetGameObject().SetActive(show);
}

// A missing panel counts as hidden.
bool Shown(const Platform::Ref<Platform::UI::RectTransform>& panel) {
    auto* p = panel.Get();
    return p && p->GetGameObject().ActiveSelf();
}

// Where this frame's tap went down, if one did: the primary mouse button or a finger.
bool TapDown(glm::vec2& at) {
    // The mouse is asked first, so one tap per frame is reported even when a finger goes down in
    // the same frame.
    if (Platform::Input::GetMouseButtonDown(0)) {
        at = Platform::Input::mousePosition();
        return true;
    }
    for (const auto& touch : Platform::Input::touches())
        if (touch.phase == Platform::TouchPhase::Began) {
            at = touch.position;
            return true;
        }
    return false;
}

}  // namespace

// The No handler needs no ids, so one subscription serves all prompts. Yes, Accept and Decline are
// subscribed when their prompt opens, because their handlers hold its ids.
void ChallengeUI::Awake() {
    if (auto* no = outChallengeNoBtn.Get())
        noClick_ = no->onClick.Subscribe([this] { OnOutChallengeNoClicked(); });
}

void ChallengeUI::OnEnable() {
    if (auto* store = Backend::Server::Store())
        store_ += store->OnStartBattleResponse.Subscribe(
            [this](const std::shared_ptr<D::StartBattleResponse>&) { battleStarted_ = true; });
}

void ChallengeUI::OnDisable() {
    store_.Clear();
}

void ChallengeUI::Init() {
    isEnabled = true;
    battleStarted_ = false;
}

void ChallengeUI::Update() {
    glm::vec2 at{0.0f};
    if (!isEnabled || !TapDown(at))
        return;
    Platform::Camera* camera = Platform::Camera::main();
    if (!camera)
        return;
    // What the interface takes is not a tap on the world behind it.
    if (auto* events = Platform::UI::EventSystem::current())
        if (events->Raycast(at).gameObject)
            return;
    Platform::RaycastHit hit;
    if (!Platform::Physics::Raycast(camera->ScreenPointToRay(at), hit) || !hit.gameObject() ||
        !hit.gameObject()->CompareTag("Player"))
        return;
    Log::Warning("Player Hit");
    // The collider that was hit may sit on a child of the avatar, so the parents are searched
    // next.
    auto* player = hit.gameObject()->GetComponent<PlayerController>();
    if (!player)
        player = hit.gameObject()->GetComponentInParent<PlayerController>();
    if (!player) {
        Log::Warning("'" + Log::OneLine(hit.gameObject()->Name()) +
                     "' is tagged Player but has no PlayerController");
        return;
    }
    player->OnPlayerClicked();
}

void ChallengeUI::Clear() {
    // Stopped before the panels go, otherwise the countdown would run on and send a decline for a
    // prompt that is no longer shown.
    if (inchallengeCR_)
        inchallengeCR_.Stop();
    inchallengeCR_ = {};
    Show(outChallengePanel, false);
    Show(inChallengePanel, false);
}

// Unlike Init, enabling leaves battleStarted_ alone, so incoming challenges stay blocked after a
// battle start.
void ChallengeUI::Enable(bool enable) {
    isEnabled = enable;
    if (!enable)
        Clear();
}

void ChallengeUI::ShowOutChallengeUI(std::int32_t playerID, std::int32_t opponentID, float x, float y,
                                     float z) {
    if (!isEnabled) {
        Log::Warning("Challenge Ui is not enabled, aborting ShowOutChallengeUI");
        return;
    }
    if (auto* text = outChallengeText.Get())
        text->SetText("Challenge Player" + std::to_string(opponentID) + " ?");
    // The earlier handler holds the previous prompt's ids; it goes first, so one click sends one
    // challenge.
    yesClick_.Reset();
    if (auto* yes = outChallengeYesBtn.Get()) {
        yesClick_ = yes->onClick.Subscribe(
            [this, playerID, opponentID] { OnOutChallengeYesClicked(playerID, opponentID); });
    }
    Show(outChallengePanel, true);
    auto* panel = outChallengePanel.Get();
    Platform::Camera* camera = Platform::Camera::main();
    if (!panel || !camera)
        return;
    // The panel sits a fifth of the screen height above the avatar, kept within the middle 80
    // percent of both axes. On a 1000 by 500 screen an avatar at (50, 450) gives x = 50, raised to
    // 100, and y = 450 + 100 = 550, lowered to 450.
    const glm::vec3 s = camera->WorldToScreenPoint({x, y, z});
    const float w = static_cast<float>(Platform::Screen::width());
    const float h = static_cast<float>(Platform::Screen::height());
    panel->SetScreenPosition(
        {std::clamp(s.x, 0.1f * w, 0.9f * w), std::clamp(s.y + 0.2f * h, 0.1f * h, 0.9f * h)});
}

void ChallengeUI::OnOutChallengeYesClicked(std::int32_t playerID, std::int32_t opponentID) {
    D::ChallengePlayer msg;
    msg.PlayerId = playerID;
    msg.OpponentId = opponentID;
    Send(msg);
    Show(outChallengePanel, false);
    if (auto* ui = Harrowlane::Core::Shell::WorldUI())
        ui->CloseOutChallenge();
}

void ChallengeUI::OnOutChallengeNoClicked() {
    Show(outChallengePanel, false);
    if (auto* ui = Harrowlane::Core::Shell::WorldUI())
        ui->CloseOutChallenge();
}

void ChallengeUI::ShowInChallengeUI(const D::ChallengePlayer& msg) {
    if (!isEnabled) {
        Log::Warning("Challenge Ui is not enabled, aborting ShowInChallengeUI");
        return;
    }
    if (Shown(inChallengePanel)) {
        Log::Warning("Old incoming challenge ui still active, aborting ShowInChallengeUI");
        return;
    }
    if (battleStarted_ || Harrowlane::Core::Battle::BattleManager::instance()) {
        Log::Warning("A battle has started, the incoming challenge is dropped");
        return;
    }
    if (auto* text = inChallengeText.Get())
        text->SetText("Player" + std::to_string(msg.OpponentId) + " is challenging you!");
    acceptClick_.Reset();
    declineClick_.Reset();
    if (auto* accept = inChallengeAcceptBtn.Get()) {
        // The record is captured by value, so the reply uses the ids this prompt was opened with.
        acceptClick_ = accept->onClick.Subscribe([this, msg] { Answer(msg, true); });
    }
    if (auto* decline = inChallengeDeclineBtn.Get()) {
        declineClick_ = decline->onClick.Subscribe([this, msg] { Answer(msg, false); });
    }
    if (auto* fill = inChallengeFillImage.Get())
        fill->SetFillAmount(1.0f);
    Show(inChallengePanel, true);
    inchallengeCR_ = StartCoroutine(InChallengeTimer(this, msg));
}

void ChallengeUI::Answer(const D::ChallengePlayer& msg, bool accepted) {
    // The countdown ends before the reply goes out, so it cannot add a decline of its own.
    if (inchallengeCR_)
        inchallengeCR_.Stop();
    inchallengeCR_ = {};
    D::ChallengePlayerReply reply;
    // A record with PlayerId 3 and OpponentId 7 shows "Player7 is challenging you!" and is
    // answered with PlayerId 7 and OpponentId 3.
    reply.PlayerId = msg.OpponentId;
    reply.OpponentId = msg.PlayerId;
    reply.HasAccepted = accepted;
    Send(reply);
    Show(inChallengePanel, false);
}

// Works on a Ref and its own copy of the record, because the component can be destroyed between
// frames; the routine then ends without a reply.
Platform::Routine ChallengeUI::InChallengeTimer(Platform::Ref<ChallengeUI> self, D::ChallengePlayer msg) {
    float time = kCountdown;
    for (;;) {
        if (!self)
            co_return;
        if (time <= 0.0f)
            break;
        // Counts by frame time: after a first frame of 0.1 s, 4.9 s remain and the bar stands at
        // 0.98. The test for zero comes before the subtraction, so the decline goes out on the
        // frame after the time has run out.
        time -= Platform::Time::deltaTime();
        if (auto* fill = self->inChallengeFillImage.Get())
            fill->SetFillAmount(time / kCountdown);
        co_await Platform::NextFrame{};
    }
    // Cleared before replying, so that nothing called from here on can stop this routine from
    // within itself.
    self->inchallengeCR_ = {};
    D::ChallengePlayerReply reply;
    reply.PlayerId = msg.OpponentId;
    reply.OpponentId = msg.PlayerId;
    reply.HasAccepted = false;
    Send(reply);
    Show(self->inChallengePanel, false);
}
