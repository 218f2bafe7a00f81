#pragma once
// The detail page of the monster screen: the current monster's species name, its potential, one ability
// tile per ability of its species (configuration order, icons through the screen's sprite cache) and the
// button that starts putting it into the squad. Without a current monster, or a species for it, the page
// shows an empty name and no tiles.
//
// Show fills it anew (earlier tiles destroyed, inactive ones included), activates it and restarts its
// entry tweens ("MonsterEditEnter"). SendToSquad, bound while the page is enabled, starts the squad
// replacement on MonstersUI::Instance() and plays the click sound.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/monsters/PotentialWidget.h"
#include "shell/ui/ScreenBuild.h"

namespace Harrowlane::Core::UI {

class MonstersEditUI : public Platform::Component {
public:
    std::string TypeName() const override { return "MonstersEditUI"; }

    Platform::Ref<Platform::UI::Text> Title;
    Platform::Ref<PotentialWidget> Potential;
    Platform::Ref<Platform::UI::Button> SendToSquad;
    Platform::Ref<Platform::GameObject> AbilityContainer;
    std::string AbilityUITemplate;  // template address of an AbilityUI tile

    void Show();
    void PlayEntryAnim();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ScreenBuild::TweenRefs entryTweens_;
    Platform::Subscriptions subs_;
};

// The items view: it only names the monster it was opened for in the log.
class MonstersItemsUI : public Platform::Component {
public:
    std::string TypeName() const override { return "MonstersItemsUI"; }

protected:
    void OnEnable() override;
};

}  // namespace Harrowlane::Core::UI
