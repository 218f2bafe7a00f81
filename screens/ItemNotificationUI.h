#pragma once
// One pickup toast under the HUD's toast container: an icon and a label ("Coins x5", "Healing Herb x2").
//
// Once shown (its first frame) it restarts its "OnItemEnter" tweens, stays uiScreenTime seconds, restarts
// its "OnItemExit" tweens, waits the screens' transition time and destroys itself. When it becomes
// inactive on the way (the HUD's overlay unloads) it stops and destroys itself at once, so a toast never
// reappears stale. It subscribes to nothing and sends nothing.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/tween/TweenComponent.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/ui/ScreenBuild.h"

class ItemNotificationUI : public Platform::Component {
public:
    std::string TypeName() const override { return "ItemNotificationUI"; }

    Platform::Ref<Platform::UI::Text> itemName;
    Platform::Ref<Platform::UI::Image> itemIcon;
    float uiScreenTime = 2.0f;

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    static Platform::Routine Show(Platform::Ref<ItemNotificationUI> self);

    Harrowlane::Core::UI::ScreenBuild::TweenRefs entryTweens, exitTweens;
};
