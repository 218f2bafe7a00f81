#include "shell/GameManager.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"

namespace Harrowlane::Core::Managers {

Platform::Ref<GameManager> GameManager::instance_;

GameManager::GameManager()
    : QuestManager(std::make_shared<Managers::QuestManager>()),
      SeasonManager(std::make_shared<Managers::SeasonManager>()) {}

GameManager* GameManager::Instance() {
    if (GameManager* current = instance_.Get())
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
    }
    instance_ = found;
    return found;
}

void GameManager::Awake() {
    // Only Instance remembers the manager; a second one that wakes later removes itself.
    if (GameManager* current = instance_.Get(); current && current != this) {
        Platform::Destroy(GetGameObject());
        return;
    }
    Platform::DontDestroyOnLoad(GetGameObject());
}

}  // namespace Harrowlane::Core::Managers
