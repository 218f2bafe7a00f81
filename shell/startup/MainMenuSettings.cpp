#include "shell/startup/MainMenuSettings.h"

#include "platform/engine/EngineLocal.h"

namespace Harrowlane::Core::UI {

MainMenuSettings& MainMenuSettings::Current() {
    return Platform::EngineLocal<MainMenuSettings>();
}

}  // namespace Harrowlane::Core::UI
