#include "shell/startup/SplashSettings.h"

#include "platform/engine/EngineLocal.h"

namespace Harrowlane::Core::UI {

SplashSettings& SplashSettings::Current() {
    return Platform::EngineLocal<SplashSettings>();
}

}  // namespace Harrowlane::Core::UI
