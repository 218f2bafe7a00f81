#include "shell/GameManager.h"

#include <string>

#include "platform/engine/EngineLocal.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"

namespace Harrowlane::Core::Managers {

namespace {

// The remembered manager belongs to the engine, so a new engine starts without one.
struct ManagerState {
    // A handle that reads null once the object is destroyed, which sends Instance searching again.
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
      SeasonManager(std::make_shared<Managers::SeasonManager>()) {}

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
        // A template object that came up without a GameManager is kept and given the component; a
        // new object is made only when there is none at all.
        if (!found) {
            // Without a usable template the manager is built bare: its managers are the defaults.
            if (!object)
                object = &Platform::GameObject::Create(std::string(ObjectName));
            found = &object->AddComponent<GameManager>();
        }
        object->SetName(std::string(ObjectName));
        Platform::DontDestroyOnLoad(*object);
        Platform::Log::Info("instance dont destroy");
    }
    // Set after the creation above, so a new manager that wakes during it finds nothing remembered
    // and keeps its object.
    Remembered() = found;
    return found;
}

void GameManager::Awake() {
    // Only Instance remembers the manager; a second one that wakes later removes itself.
    if (GameManager* current = Remembered().Get(); current && current != this) {
        Platform::Destroy(GetGameObject());
        // Leaving before Install keeps the duplicate from taking over as the data store's
        // listener.
        return;
    }
    Platform::DontDestroyOnLoad(GetGameObject());
    // Before any message can arrive: the store's first quest or pass change already reaches the managers.
    Backend::DataStoreListener::Install(*this);
}

// Also runs for a duplicate that Awake turned away, so Remove has to accept a listener that was
// not installed.
void GameManager::OnDestroy() {
    Backend::DataStoreListener::Remove(*this);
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

}  // namespace Harrowlane::Core::Managers
