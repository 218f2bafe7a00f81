/*
 * Moves the world UI between game, room and battle, and switches it for dialogue, challenges and
 * the map. Each game, room or battle change is written as a Change and carried out by Run, which
 * queues behind earlier changes, runs the atTurn hook, moves the scenes and then runs the done
 * hook. ClearUI and InitUI are the usual hooks, taking the parts down and standing them up again.
 * Dialogue, challenge and map calls skip that queue and act at once. Both paths write
 * isUIOverlayed, a plain flag rather than a count, so the last call decides its value.
 */
#include "shell/managers/UIManager.h"

#include <string_view>
#include <utility>

#include "backend/net/Server.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "shell/Shell.h"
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

// The dialogue box is reached through the interaction manager, so without that manager there is no
// box either.
DialogueUIControl* Dialogue() {
    InteractionManger* interactions = Shell::Interactions();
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
    // Searched for on each call and not cached, so no pointer outlives the overlay it came from.
    auto* ui = Platform::FindObjectOfType<::NotificationUI>();
    if (!ui)
        Platform::Log::Warning("NotificationUI not found");
    return ui;
}

// Returns an owning pointer so that a routine can hold the scene manager across its waits. The
// weak member is tried first; when it is unset or expired, the shell is asked instead, and the
// result may still be null.
std::shared_ptr<Managers::SceneManager> UIManager::Scenes() const {
    if (auto scenes = sceneManager.lock())
        return scenes;
    Managers::SceneManager* scenes = Shell::Scenes();
    return scenes ? scenes->shared_from_this() : nullptr;
}

Platform::Routine UIManager::Init() {
    // InitRoutine is static and takes the shared pointer by value: the coroutine frame then owns a
    // reference, and the manager outlives every suspension. A member coroutine would keep only a
    // bare this. Run is built the same way.
    return InitRoutine(shared_from_this());
}

Platform::Routine UIManager::InitRoutine(std::shared_ptr<UIManager> self) {
    self->inBattle = false;
    self->isUIOverlayed = false;
    // Kept weakly, so this manager does not prolong the scene manager's life.
    if (Managers::SceneManager* scenes = Shell::Scenes())
        self->sceneManager = scenes->weak_from_this();
    if (auto scenes = self->Scenes())
        co_await scenes->LoadOverlaySceneCR(std::string(SceneData::NOTIFICATION), 0);
}

Platform::Routine UIManager::LoadGameUI(std::string levelName) {
    // The flags are reset when the turn comes, not at the call, so a change still running ahead of
    // this one keeps its own flags until it ends.
    return Run(shared_from_this(), {.atTurn = &ResetFlags,
                                    .baseScene = std::move(levelName),
                                    .loadIngame = true,
                                    .done = [](UIManager& self) { self.InitUI(); }});
}

Platform::Routine UIManager::UnLoadGameUI(std::string levelName) {
    // A game that ends in a battle ends the battle with it.
    return Run(shared_from_this(), {.atTurn =
                                        [](UIManager& self) {
                                            self.ClearUI();
                                            self.inBattle = false;
                                        },
                                    .unloadIngame = true,
                                    .baseScene = std::move(levelName),
                                    .waitForBase = false,
                                    .done = [](UIManager& self) { self.isUIOverlayed = false; }});
}

Platform::Routine UIManager::LoadLevelUI(std::string levelName) {
    // Neither flag is touched here, unlike at game start and game end.
    return Run(shared_from_this(), {.atTurn = [](UIManager& self) { self.ClearUI(); },
                                    .baseScene = std::move(levelName),
                                    .done = [](UIManager& self) { self.InitUI(); }});
}

// Returns before the battle scene is up. InBattle turns true only in EnterBattle, once the load
// has succeeded, so a caller cannot rely on it right after this call.
void UIManager::StartBattle() {
    // The battle's own UI covers the world: no bar over it.
    Shell::RunOnGame(Run(shared_from_this(), {.atTurn = [](UIManager& self) { self.ClearUI(); },
                                              .baseScene = std::string(SceneData::BATTLE),
                                              .loadingBar = false,
                                              .done = &EnterBattle}));
}

// Here the flags drop as soon as the turn comes, in LeaveBattle, while the world UI waits until
// the player's room has loaded.
void UIManager::EndBattle() {
    // The world UI was cleared when the battle started: it only stands again.
    Shell::RunOnGame(Run(shared_from_this(), {.atTurn = &LeaveBattle,
                                              .playersRoom = true,
                                              .loadingBar = false,
                                              .done = [](UIManager& self) { self.InitUI(); }}));
}

Platform::Routine UIManager::Run(std::shared_ptr<UIManager> self, Change change) {
    // Lives in the coroutine frame, so every co_return, and also destroying a stopped routine,
    // takes its ticket out of the queue. With tickets 0, 1 and 2 queued, 1 starts when 0 is
    // erased; if 1 is stopped while waiting, 2 follows 0 directly. It is destroyed before the self
    // parameter, which keeps its manager reference valid.
    Turn turn(*self);
    while (!turn.Mine())
        co_await Platform::NextFrame{};
    // Runs ahead of the scene manager check, so flags and UI change even when no scene can be
    // loaded.
    if (change.atTurn)
        change.atTurn(*self);
    auto scenes = self->Scenes();
    if (!scenes)
        co_return;
    const std::string ingame(SceneData::INGAMEUI);
    if (change.unloadIngame)
        co_await scenes->UnLoadOverlaySceneCR(ingame, 0);
    std::string base = std::move(change.baseScene);
    // The room is read now rather than when the routine was started, because it may have changed
    // during the wait for the turn. Without player data or a room the name is empty, and it goes
    // to the loader as it is.
    if (change.playersRoom) {
        const auto& player = Backend::Server::PlayerData();
        base = player && player->RoomId ? *player->RoomId : std::string();
    }
    if (!change.waitForBase) {
        scenes->LoadBaseScene(base, true, change.loadingBar);
    } else {
        // The awaited load hands back no value, so its outcome comes through this object, shared
        // with the loading routine and read once the wait is over.
        auto result = std::make_shared<SceneManager::BaseSceneResult>();
        co_await scenes->LoadBaseSceneCR(base, true, change.loadingBar, result);
        if (result->failed) {
            SceneFailed(base);
            co_return;
        }
    }
    if (change.loadIngame) {
        co_await scenes->LoadOverlaySceneCR(ingame, 0);
        // This load is given no result object; whether the overlay is present afterwards tells
        // success from failure.
        if (!scenes->HasOverlay(ingame)) {
            SceneFailed(ingame);
            co_return;
        }
    }
    // Reached only when no awaited scene failed, so the hook can look up components of the scenes
    // just loaded.
    if (change.done)
        change.done(*self);
}

void UIManager::ResetFlags(UIManager& self) {
    self.inBattle = false;
    self.isUIOverlayed = false;
}

void UIManager::EnterBattle(UIManager& self) {
    if (BattleUIControl* controller = BattleUIControl::Find())
        controller->ShowBattleUI();
    else
        Platform::Log::Warning("No battle controller in {}", SceneData::BATTLE);
    // Set even when no controller was found: the battle scene is up, and the world UI has already
    // been cleared.
    self.inBattle = true;
    self.OverlayUI(true);
}

void UIManager::LeaveBattle(UIManager& self) {
    self.inBattle = false;
    self.OverlayUI(false);
}

void UIManager::SceneFailed(const std::string& sceneName) {
    if (GameManager* game = Shell::Game())
        game->OnSceneLoadFailed(sceneName);
}

void UIManager::ClearUI() {
    // Every menu screen closes with the world UI, as a screen going away (it shows no HUD), and a screen a
    // HUD button asked for a moment ago must not land after the clear.
    if (auto scenes = Scenes()) {
        scenes->CancelDelayedOverlayLoads();
        // Only menus that are loaded at this moment are unloaded. The unloads run as routines on
        // the game manager and ClearUI does not wait for them, so it can return before the menus
        // are gone.
        for (std::string_view menu : {SceneData::SETTINGS, SceneData::SEASON_PASS, SceneData::INVENTORY,
                                      SceneData::MONSTERS, SceneData::STORE, SceneData::QUEST}) {
            const std::string name(menu);
            const Platform::Scene scene = Platform::SceneManager::GetSceneByName(name);
            if (scene.IsValid() && scene.IsLoaded())
                Shell::RunOnGame(scenes->UnLoadOverlaySceneCR(name, 0));
        }
    }
    // From here on each part is looked up and cleared on its own; a missing one does not keep the
    // rest from being cleared.
    if (ChallengeUIControl* challenge = ChallengeUI())
        challenge->Clear();
    if (::NotificationUI* notification = NotificationUI())
        notification->Clear();
    if (HUDUIControl* hud = HUDUI())
        hud->Clear();
    if (InteractionManger* interactions = Shell::Interactions())
        interactions->Clear();
    if (DialogueUIControl* dialogue = Dialogue())
        dialogue->Clear();
    if (QuestManager* quests = Shell::Quests())
        quests->Clear();
}

void UIManager::InitUI() {
    // Movement comes back first and does not depend on any UI part being present. ClearUI does not
    // switch it itself.
    SetMovement(true);
    if (ChallengeUIControl* challenge = ChallengeUI())
        challenge->Init();
    if (HUDUIControl* hud = HUDUI())
        hud->Init();
    if (InteractionManger* interactions = Shell::Interactions())
        interactions->Init();
    if (QuestManager* quests = Shell::Quests())
        quests->Init(false);
    if (DialogueUIControl* dialogue = Dialogue())
        dialogue->Init();
}

void UIManager::SetMovement(bool enable) {
    if (GameManager* game = Shell::Game())
        game->SetPlayerMovementEnable(enable);
}

void UIManager::EnableHUDUI(bool enable) {
    if (HUDUIControl* hud = HUDUI())
        hud->EnableUI(enable);
}

void UIManager::StartDialogue(NpcControl& npc) {
    // Both lookups come before the first change, so an early return leaves interactions, HUD,
    // movement and the overlay flag untouched.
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
    if (InteractionManger* interactions = Shell::Interactions())
        interactions->Enable(false);
    hud->EnableUI(false);
    SetMovement(false);
    // Before the box opens: a box that ends the dialogue at once (nothing to talk to) lifts it again.
    isUIOverlayed = true;
    dialogue->StartDialogue(npc);
}

// Undoes the switches of StartDialogue. Each part is looked up again, since the one found at the
// start may be gone by now.
void UIManager::EndDialouge() {
    if (InteractionManger* interactions = Shell::Interactions())
        interactions->Enable(true);
    EnableHUDUI(true);
    SetMovement(true);
    isUIOverlayed = false;
}

// Uses the same three switches as a dialogue but leaves isUIOverlayed alone; CloseOutChallenge
// turns exactly these three back on.
void UIManager::ShowOutChallenge(std::int32_t playerID, std::int32_t opponentID, float x, float y, float z) {
    if (InteractionManger* interactions = Shell::Interactions())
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
    if (InteractionManger* interactions = Shell::Interactions())
        interactions->Enable(true);
    EnableHUDUI(true);
    SetMovement(true);
}

void UIManager::OnMapOpen() {
    // The map stops movement and marks the overlay; HUD and interactions are not switched here.
    SetMovement(false);
    isUIOverlayed = true;
}

void UIManager::OnMapClosed() {
    SetMovement(true);
    isUIOverlayed = false;
}

}  // namespace Harrowlane::Core::Managers
