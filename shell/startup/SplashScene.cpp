#include "shell/startup/SplashScene.h"

#include <string>

#include "backend/net/BackendObject.h"
#include "platform/engine/SceneManager.h"
#include "shell/startup/SplashUI.h"
#include "shell/ui/ScreenBuild.h"

namespace Harrowlane::Core::UI {

using namespace Platform::UI;
using namespace ScreenBuild;

void SplashScene::Build(Platform::Scene) {
    Backend::BackendObject::Create();

    RectTransform& canvas = ScreenCanvas("Splash", SortingOrder);
    Picture(Stretched("Background", canvas), {0.05f, 0.06f, 0.09f, 1.0f});
    RectTransform& content = Stretched("Content", canvas);
    Label(Placed("Title", content, {0.5f, 0.5f}, {0.0f, 40.0f}, {1200.0f, 160.0f}), 120.0f,
          TextAlignment::Center, "Harrowlane");
    Label(Placed("Status", content, {0.5f, 0.5f}, {0.0f, -100.0f}, {1200.0f, 60.0f}), 40.0f,
          TextAlignment::Center, "Loading...");
    FadeTweens(content, FadeSeconds);
    // Last: it collects the tweens above when it wakes.
    canvas.GetGameObject().AddComponent<SplashUI>();
}

void SplashScene::Register() {
    Platform::SceneManager::Register(std::string(Name), &Build);
}

}  // namespace Harrowlane::Core::UI
