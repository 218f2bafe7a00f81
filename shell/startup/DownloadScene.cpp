/*
 * Registers the builder of the download screen and puts the screen together in code. Build creates
 * the widgets first, then attaches DownloadUI and points it at the ones it updates while
 * downloading, and wakes the whole tree last.
 */
#include "shell/startup/DownloadScene.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "shell/startup/DownloadUI.h"
#include "shell/ui/ScreenBuild.h"

namespace Harrowlane::Core::UI {

using namespace Platform::UI;
using namespace ScreenBuild;

void DownloadScene::Build(Platform::Scene) {
    RectTransform& canvas = ScreenCanvas("Download", SortingOrder);
    Platform::GameObject& root = canvas.GetGameObject();
    // Built inactive: the screen starts downloading when it wakes, and by then its fields are filled in.
    root.SetActive(false);

    Picture(Stretched("Background", canvas), {0.05f, 0.06f, 0.09f, 1.0f});
    RectTransform& content = Stretched("Content", canvas);
    Label(Placed("Title", content, {0.5f, 0.5f}, {0.0f, 60.0f}, {1400.0f, 100.0f}), 64.0f,
          TextAlignment::Center, "Preparing the game");
    RectTransform& bar = Placed("ProgressBar", content, {0.5f, 0.3f}, {0.0f, 0.0f}, {1400.0f, 48.0f});
    Picture(Stretched("Background", bar), {0.1f, 0.1f, 0.1f, 0.8f});
    Image& fill = FillBar(Stretched("Fill", bar), {0.22f, 0.45f, 0.85f, 1.0f});
    // The two 700-wide labels, offset by -350 and 350, share the 1400 width of the bar between
    // them.
    Text& progress = Label(Placed("ProgressLabel", content, {0.5f, 0.3f}, {-350.0f, -60.0f}, {700.0f, 48.0f}),
                           32.0f, TextAlignment::Left);
    Text& percentage =
        Label(Placed("PercentageLabel", content, {0.5f, 0.3f}, {350.0f, -60.0f}, {700.0f, 48.0f}), 32.0f,
              TextAlignment::Right, "0.00%");
    // The tweens sit on the content, not on the canvas, so the dark background does not fade with
    // them.
    FadeTweens(content, FadeSeconds);

    // Every field Awake and its routines read must be set between this line and SetActive(true).
    auto& ui = root.AddComponent<DownloadUI>();
    ui.fill = fill;
    ui.progressLabel = progress;
    ui.percentageLabel = percentage;
    ui.defaultLabel = std::string(DefaultLabel);
    ui.platformLabel = std::string(PlatformLabel);
    root.SetActive(true);
}

void DownloadScene::Register() {
    Platform::SceneManager::Register(std::string(Name), &Build);
}

}  // namespace Harrowlane::Core::UI
