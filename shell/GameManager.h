#pragma once
// The one game component that lives for the whole run and holds the shell's manager assets. It is found
// or created on first use and kept across scene loads; the managers are shared objects, not scene
// objects, so their state outlives every scene.
//
// When it wakes it installs itself as the data store's listener, so the store hands quest and
// season-pass changes to the quest and season managers (whichever ones the members hold at that moment)
// before it raises its own events.
#include <memory>
#include <string_view>

#include "backend/net/DataStoreListener.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "shell/AudioManager.h"
#include "shell/QuestManager.h"
#include "shell/SeasonManager.h"
#include "shell/ServerManager.h"
#include "shell/SettingsManager.h"
#include "shell/WorldManager.h"

namespace Harrowlane::Core::Managers {

class GameManager : public Platform::Component, private Backend::DataStoreListener {
public:
    // The object template that carries a filled-in GameManager, when one is registered.
    static constexpr std::string_view TemplateAddress = "Core/GameManager";
    static constexpr std::string_view ObjectName = "Game Manager";

    GameManager();

    // The one GameManager of the run: the remembered one while its object exists, else a loaded one,
    // else a new one (from the template when it is registered) kept across scene loads.
    static GameManager* Instance();

    // Manager assets, one of each. A template may replace them before the object wakes.
    std::shared_ptr<Managers::SettingsManager> SettingsManager;
    std::shared_ptr<Managers::ServerManager> ServerManager;  // the empty slot, not Backend::ServerManager
    std::shared_ptr<Managers::WorldManager> WorldManager;
    std::shared_ptr<Managers::QuestManager> QuestManager;
    std::shared_ptr<Managers::AudioManager> AudioManager;
    std::shared_ptr<Managers::SeasonManager> SeasonManager;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPlayerQuestsData(const QuestList& quests) override;
    void OnQuestUpdate(const std::shared_ptr<Backend::Gloamkin::Data::QuestData>& quest) override;
    void OnSeasonPassData(const std::shared_ptr<Backend::Gloamkin::Data::SeasonPassData>& pass) override;
};

}  // namespace Harrowlane::Core::Managers
