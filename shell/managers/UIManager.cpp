#include "shell/managers/UIManager.h"

#include <utility>

#include "backend/net/Server.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "shell/controls/BattleUIControl.h"
#include "shell/controls/ChallengeUIControl.h"
#include "shell/controls/DialogueUIControl.h"
#include "shell/controls/HUDUIControl.h"
#include "shell/data/SceneData.h"
#include "shell/managers/GameManager.h"
#include "shell/managers/InteractionManger.h"
#include "shell/managers/QuestManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/ui/NotificationUI.h"

namespace Harrowlane::Core::Managers {

namespace {

using Data::SceneData;

GameManager* Game() {
    return GameManager::Instance();
}

InteractionManger* Interactions() {
    GameManager* game = Game();
    return game ? game->InteractionManger.get() : nullptr;
}

DialogueUIControl* Dialogue() {
    InteractionManger* interactions = Interactions();
    return interactions ? interactions->DialogueUI() : nullptr;
}

}  // namespace

HUDUIControl* UIManager::HUDUI() const {
    return HUDUIControl::Find();
}

ChallengeUIControl* UIManager::ChallengeUI() const {
    return ChallengeUIControl::Find();
}

::NotificationUI* UIManager::NotificationUI() const {
    auto* ui = Platform::FindObjectOfType<::NotificationUI>();
    if (!ui)
        Platform::Log::Warning("NotificationUI not found");
    return ui;
}

std::shared_ptr<Managers::SceneManager> UIManager::Scenes() const {
    if (auto scenes = sceneManager.lock())
        return scenes;
    GameManager* game = Game();
    return game ? game->SceneManager : nullptr;
}

Platform::Routine UIManager::Init() {
    return InitRoutine(shared_from_this());
}

Platform::Routine UIManager::InitRoutine(std::shared_ptr<UIManager> self) {
    self->inBattle = false;
    self->isUIOverlayed = false;
    if (GameManager* game = Game())
        self->sceneManager = game->SceneManager;
    if (auto scenes = self->Scenes())
        co_await scenes->LoadOverlaySceneCR(std::string(SceneData::NOTIFICATION), 0);
}

Platform::Routine UIManager::LoadGameUI(std::string levelName) {
    return LoadGameRoutine(shared_from_this(), std::move(levelName));
}

Platform::Routine UIManager::LoadGameRoutine(std::shared_ptr<UIManager> self, std::string levelName) {
    Turn turn(*self);
    while (!turn.Mine())
        co_await Platform::NextFrame{};
    self->inBattle = false;
    self->isUIOverlayed = false;
    auto scenes = self->Scenes();
    if (!scenes)
        co_return;
    auto result = std::make_shared<SceneManager::BaseSceneResult>();
    co_await scenes->LoadBaseSceneCR(levelName, true, true, result);
    if (result->failed) {
        SceneFailed(levelName);
        co_return;
    }
    const std::string ingame(SceneData::INGAMEUI);
    co_await scenes->LoadOverlaySceneCR(ingame, 0);
    if (!scenes->HasOverlay(ingame)) {
        SceneFailed(ingame);
        co_return;
    }
    self->InitUI();
}

Platform::Routine UIManager::UnLoadGameUI(std::string levelName) {
    return UnLoadGameRoutine(shared_from_this(), std::move(levelName));
}

Platform::Routine UIManager::UnLoadGameRoutine(std::shared_ptr<UIManager> self, std::string levelName) {
    Turn turn(*self);
    while (!turn.Mine())
        co_await Platform::NextFrame{};
    self->ClearUI();
    auto scenes = self->Scenes();
    if (!scenes)
        co_return;
    co_await scenes->UnLoadOverlaySceneCR(std::string(SceneData::INGAMEUI), 0);
    scenes->LoadBaseScene(levelName, true, true);
    self->isUIOverlayed = false;
}

Platform::Routine UIManager::LoadLevelUI(std::string levelName) {
    return LoadLevelRoutine(shared_from_this(), std::move(levelName));
}

Platform::Routine UIManager::LoadLevelRoutine(std::shared_ptr<UIManager> self, std::string levelName) {
    Turn turn(*self);
    while (!turn.Mine())
        co_await Platform::NextFrame{};
    self->ClearUI();
    auto scenes = self->Scenes();
    if (!scenes)
        co_return;
    auto result = std::make_shared<SceneManager::BaseSceneResult>();
    co_await scenes->LoadBaseSceneCR(levelName, true, true, result);
    if (result->failed) {
        SceneFailed(levelName);
        co_return;
    }
    self->InitUI();
}

void UIManager::StartBattle() {
    if (GameManager* game = Game())
        game->StartCoroutine(BattleStartRoutine(shared_from_this()));
}

void UIManager::EndBattle() {
    if (GameManager* game = Game())
        game->StartCoroutine(BattleEndRoutine(shared_from_this()));
}

Platform::Routine UIManager::BattleStartRoutine(std::shared_ptr<UIManager> self) {
    Turn turn(*self);
    while (!turn.Mine())
        co_await Platform::NextFrame{};
    self->ClearUI();
    auto scenes = self->Scenes();
    if (!scenes)
        co_return;
    const std::string battle(SceneData::BATTLE);
    auto result = std::make_shared<SceneManager::BaseSceneResult>();
    co_await scenes->LoadBaseSceneCR(battle, true, false, result);
    if (result->failed) {
        SceneFailed(battle);
        co_return;
    }
    if (BattleUIControl* controller = BattleUIControl::Find())
        controller->ShowBattleUI();
    else
        Platform::Log::Warning("No battle controller in {}", battle);
    self->inBattle = true;
    self->OverlayUI(true);
}

Platform::Routine UIManager::BattleEndRoutine(std::shared_ptr<UIManager> self) {
    Turn turn(*self);
    while (!turn.Mine())
        co_await Platform::NextFrame{};
    self->inBattle = false;
    self->OverlayUI(false);
    auto scenes = self->Scenes();
    if (!scenes)
        co_return;
    const auto& player = Backend::Server::PlayerData();
    const std::string room = player && player->RoomId ? *player->RoomId : std::string();
    auto result = std::make_shared<SceneManager::BaseSceneResult>();
    co_await scenes->LoadBaseSceneCR(room, true, false, result);
    if (result->failed) {
        SceneFailed(room);
        co_return;
    }
    self->InitUI();
}

void UIManager::SceneFailed(const std::string& sceneName) {
    if (GameManager* game = Game())
        game->OnSceneLoadFailed(sceneName);
}

void UIManager::ClearUI() {
    // An open settings screen closes with the world UI.
    if (auto scenes = Scenes())
        if (GameManager* game = Game())
            game->StartCoroutine(scenes->UnLoadOverlaySceneCR(std::string(SceneData::SETTINGS), 0));
    if (ChallengeUIControl* challenge = ChallengeUI())
        challenge->Clear();
    if (::NotificationUI* notification = NotificationUI())
        notification->Clear();
    if (HUDUIControl* hud = HUDUI())
        hud->Clear();
    if (InteractionManger* interactions = Interactions())
        interactions->Clear();
    if (DialogueUIControl* dialogue = Dialogue())
        dialogue->Clear();
    if (GameManager* game = Game(); game && game->QuestManager)
        game->QuestManager->Clear();
}

void UIManager::InitUI() {
    SetMovement(true);
    if (ChallengeUIControl* challenge = ChallengeUI())
        challenge->Init();
    if (HUDUIControl* hud = HUDUI())
        hud->Init();
    if (InteractionManger* interactions = Interactions())
        interactions->Init();
    if (GameManager* game = Game(); game && game->QuestManager)
        game->QuestManager->Init(false);
    if (DialogueUIControl* dialogue = Dialogue())
        dialogue->Init();
}

void UIManager::SetMovement(bool enable) {
    if (GameManager* game = Game())
        game->SetPlayerMovementEnable(enable);
}

void UIManager::EnableHUDUI(bool enable) {
    if (HUDUIControl* hud = HUDUI())
        hud->EnableUI(enable);
}

void UIManager::StartDialogue(NpcControl& npc) {
    HUDUIControl* hud = HUDUI();
    if (!hud)
        return;
    // Without a dialogue box nothing would ever end the dialogue: the player would stand frozen under a
    // hidden HUD. So, as without a HUD, nothing happens.
    DialogueUIControl* dialogue = Dialogue();
    if (!dialogue) {
        Platform::Log::Warning("No dialogue box is loaded; the dialogue does not open");
        return;
    }
    if (InteractionManger* interactions = Interactions())
        interactions->Enable(false);
    hud->EnableUI(false);
    SetMovement(false);
    dialogue->StartDialogue(npc);
    isUIOverlayed = true;
}

void UIManager::EndDialouge() {
    if (InteractionManger* interactions = Interactions())
        interactions->Enable(true);
    EnableHUDUI(true);
    SetMovement(true);
    isUIOverlayed = false;
}

void UIManager::ShowOutChallenge(std::int32_t playerID, std::int32_t opponentID, float x, float y, float z) {
    if (InteractionManger* interactions = Interactions())
        interactions->Enable(false);
    EnableHUDUI(false);
    SetMovement(false);
    if (ChallengeUIControl* challenge = ChallengeUI())
        challenge->ShowOutChallengeUI(playerID, opponentID, x, y, z);
}

void UIManager::ShowInChallenge(const Backend::Gloamkin::Data::ChallengePlayer& msg) {
    if (ChallengeUIControl* challenge = ChallengeUI())
        challenge->ShowInChallengeUI(msg);
}

void UIManager::CloseOutChallenge() {
    if (InteractionManger* interactions = Interactions())
        interactions->Enable(true);
    EnableHUDUI(true);
    SetMovement(true);
}

void UIManager::OnMapOpen() {
    SetMovement(false);
    isUIOverlayed = true;
}

void UIManager::OnMapClosed() {
    SetMovement(true);
    isUIOverlayed = false;
}

}  // namespace Harrowlane::Core::Managers
