#include "shell/managers/GameManager.h"

#include <string>

#include "backend/net/Server.h"
#include "platform/console/DebugConsole.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "shell/controls/PlayerControllerControl.h"
#include "shell/data/AppConf.h"
#include "shell/data/SceneData.h"
#include "shell/managers/AudioManager.h"
#include "shell/managers/InteractionManger.h"
#include "shell/managers/QuestManager.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/SeasonManager.h"
#include "shell/managers/ServerManager.h"
#include "shell/managers/SettingsManager.h"
#include "shell/managers/UIManager.h"
#include "shell/managers/WorldManager.h"
#include "shell/ui/NotificationUI.h"

namespace Harrowlane::Core::Managers {

namespace {

// The remembered manager belongs to the engine, so a new engine starts without one.
struct ManagerState {
    Platform::Ref<GameManager> instance;
};

Platform::Ref<GameManager>& Remembered() {
    return Platform::EngineLocal<ManagerState>().instance;
}

}  // namespace

GameManager::GameManager()
    : SettingsManager(std::make_shared<Managers::SettingsManager>()),
      ServerManager(std::make_shared<Managers::ServerManager>()),
      WorldManager(std::make_shared<Managers::WorldManager>()),
      QuestManager(std::make_shared<Managers::QuestManager>()),
      AudioManager(std::make_shared<Managers::AudioManager>()),
      SeasonManager(std::make_shared<Managers::SeasonManager>()),
      SceneManager(std::make_shared<Managers::SceneManager>()),
      UIManager(std::make_shared<Managers::UIManager>()),
      InteractionManger(std::make_shared<Managers::InteractionManger>()),
      appConf(std::make_shared<AppConf>()) {}

GameManager::~GameManager() = default;

GameManager* GameManager::Find() {
    if (GameManager* current = Remembered().Get())
        return current;
    return Platform::FindObjectOfType<GameManager>();
}

GameManager* GameManager::Instance() {
    if (GameManager* current = Remembered().Get())
        return current;

    GameManager* found = Platform::FindObjectOfType<GameManager>();
    if (!found) {
        const std::string address(TemplateAddress);
        Platform::GameObject* object =
            Platform::Templates::Has(address) ? Platform::Templates::Instantiate(address) : nullptr;
        if (object)
            found = object->GetComponent<GameManager>();
        if (!found) {
            // Without a usable template the manager is built bare: its managers are the defaults.
            if (!object)
                object = &Platform::GameObject::Create(std::string(ObjectName));
            found = &object->AddComponent<GameManager>();
        }
        object->SetName(std::string(ObjectName));
        Platform::DontDestroyOnLoad(*object);
        Platform::Log::Info("instance dont destroy");
        // What the template carries besides the managers: the debug console, hidden until Init.
        if (!found->debugConsole)
            found->debugConsole = &Platform::DebugConsole::Create().GetGameObject();
    }
    Remembered() = found;
    return found;
}

void GameManager::Awake() {
    // Only Instance remembers the manager; a second one that wakes later removes itself.
    if (GameManager* current = Remembered().Get(); current && current != this) {
        isCopy = true;
        Platform::Destroy(GetGameObject());
        return;
    }
    Platform::DontDestroyOnLoad(GetGameObject());
    // Before any message can arrive: the store's first quest or pass change already reaches the managers.
    Backend::DataStoreListener::Install(*this);
}

void GameManager::OnDestroy() {
    Backend::DataStoreListener::Remove(*this);
    // The manager of the run goes only when the application ends (the engine's shutdown destroys every
    // object with its notifications); a copy that removed itself says nothing.
    if (!isCopy)
        Platform::Log::Info("OnApplicationQuit");
}

void GameManager::OnPlayerQuestsData(const QuestList& quests) {
    if (QuestManager)
        QuestManager->OnPlayerQuestsData(quests);
}

void GameManager::OnQuestUpdate(const std::shared_ptr<Backend::Gloamkin::Data::QuestData>& quest) {
    if (QuestManager)
        QuestManager->OnQuestUpdate(quest);
}

void GameManager::OnSeasonPassData(const std::shared_ptr<Backend::Gloamkin::Data::SeasonPassData>& pass) {
    if (SeasonManager)
        SeasonManager->OnDataUpdate(pass);
}

PlayerControllerControl* GameManager::PlayerController() {
    if (auto* cached = dynamic_cast<PlayerControllerControl*>(playerController.Get()))
        return cached;
    for (PlayerControllerControl* candidate : Platform::FindObjectsOfType<PlayerControllerControl>()) {
        if (candidate->IsControlled()) {
            SetPlayerController(candidate);
            return candidate;
        }
    }
    return nullptr;
}

void GameManager::SetPlayerController(PlayerControllerControl* controller) {
    playerController = dynamic_cast<Platform::Component*>(controller);
}

void GameManager::SetPlayerMovementEnable(bool enable) {
    if (PlayerControllerControl* controller = PlayerController())
        controller->SetPlayerMovementEnable(enable);
}

Platform::Routine GameManager::Init() {
    return InitRoutine(*this);
}

Platform::Routine GameManager::InitRoutine(GameManager& self) {
    if (!self.appConf)
        Platform::Log::Warning("App conf is null!!!!");
    // Without a configuration nothing asks for the console.
    const bool showConsole = self.appConf && self.appConf->debugConsole;
    if (Platform::GameObject* console = self.debugConsole.Get()) {
        // The console component shows its panel and stays awake; any other object is switched itself.
        if (auto* debug = console->GetComponent<Platform::DebugConsole>())
            debug->SetVisible(showConsole);
        else
            console->SetActive(showConsole);
    }
    if (self.SceneManager)
        self.SceneManager->Init();
    if (self.UIManager)
        co_await self.UIManager->Init();
    if (self.AudioManager)
        self.AudioManager->PreInit();
    if (self.SettingsManager)
        self.SettingsManager->Init();
}

void GameManager::InitAudio() {
    if (AudioManager)
        AudioManager->Init();
}

void GameManager::StartGame() {
    if (hasGameStarted)
        return;
    hasExited = false;
    hasGameStarted = true;
    // One handler however many games were started: the new subscription replaces the old one.
    disconnection.Reset();
    bool ended = false;
    if (Backend::Net::SocketClient* socket = Backend::Server::Socket()) {
        disconnection = socket->OnDisconnected.Subscribe([this] { OnDisconnected(); });
        // The connection can end between the authentication answer and this start (while the menu plays
        // its way out): that end was reported before anyone here listened.
        const auto state = socket->State();
        ended =
            state == Platform::Net::WebSocketState::Closing || state == Platform::Net::WebSocketState::Closed;
    }
    if (QuestManager)
        QuestManager->Init(true);
    if (InteractionManger)
        InteractionManger->Init();
    if (AudioManager)
        AudioManager->StartGameMusic();
    const auto& player = Backend::Server::PlayerData();
    std::string room = player && player->RoomId ? *player->RoomId : std::string();
    // A game whose connection is already gone loads no room: it ends at once.
    if (ended)
        return OnDisconnected();
    if (UIManager)
        StartCoroutine(UIManager->LoadGameUI(std::move(room)));
}

void GameManager::ExitGame() {
    hasExited = true;
    EndGame();
}

void GameManager::EndGame() {
    if (!hasGameStarted)
        return;
    hasGameStarted = false;
    if (AudioManager)
        AudioManager->EndGameMusic();
    const auto& info = Backend::Server::PlayerInfo();
    const std::string target(info && info->HasTfa ? Data::SceneData::LOGIN : Data::SceneData::MAINMENU);
    if (UIManager)
        gameEnd = StartCoroutine(UIManager->UnLoadGameUI(target));
}

void GameManager::StartBattle() {
    SetPlayerMovementEnable(false);
    if (UIManager)
        UIManager->StartBattle();
    if (AudioManager)
        AudioManager->StartBattleMusic();
}

void GameManager::EndBattle() {
    if (UIManager)
        UIManager->EndBattle();
    if (AudioManager)
        AudioManager->EndBattleMusic();
}

void GameManager::LoadGameLevel(const std::string& levelName) {
    if (UIManager)
        StartCoroutine(UIManager->LoadLevelUI(levelName));
}

void GameManager::OnDisconnected() {
    Platform::Log::Info("OnDisconnected");
    disconnection.Reset();
    // A game that is already ending (a scene that failed) has its alert coming.
    if (ending.IsRunning())
        return;
    ending = StartCoroutine(EndAndAlert(*this, "You were disconnected from the server!"));
}

void GameManager::OnSceneLoadFailed(const std::string& sceneName) {
    if (!hasGameStarted || ending.IsRunning())
        return;
    // The game ends by our hand: the socket that the next screen closes is no lost connection, and its
    // alert must not replace this one.
    disconnection.Reset();
    ending = StartCoroutine(EndAndAlert(
        *this, fmt::format("The scene {} could not be loaded!", Platform::Log::OneLine(sceneName))));
}

Platform::Routine GameManager::EndAndAlert(GameManager& self, std::string message) {
    for (int i = 0; i < 3; ++i)
        co_await Platform::NextFrame{};
    self.EndGame();
    co_await Platform::WaitForSeconds(3.0);
    // An end that waited for a start still loading clears the world UI (and closes alerts) later: the
    // alert comes after that.
    if (self.gameEnd.IsRunning())
        co_await self.gameEnd;
    if (self.hasExited)
        co_return;
    if (self.UIManager)
        if (::NotificationUI* ui = self.UIManager->NotificationUI())
            ui->ShowAlertPanel(std::string("Error"), message, "Close", nullptr);
}

}  // namespace Harrowlane::Core::Managers
