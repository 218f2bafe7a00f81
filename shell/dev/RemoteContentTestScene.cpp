/*
 * Builds a test screen in code and registers it with the scene manager under its name. Build
 * creates the canvas and widgets, adds the loader to the canvas object, hands it the slider and
 * text, and connects three buttons to its public methods. The canvas object is inactive throughout
 * and activated last, so the loader's Start finds everything connected.
 */
#include "shell/dev/RemoteContentTestScene.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "shell/dev/LoadAssetsFromRemote.h"
#include "shell/ui/ScreenBuild.h"

namespace {

using namespace Platform::UI;
using namespace Harrowlane::Core::UI::ScreenBuild;

// Only x differs between the buttons: the callers pass -460, 0 and 460, which with a width of 420
// leaves a gap of 40 between neighbours.
Button& AddButton(const char* name, const char* caption, RectTransform& parent, float x) {
    RectTransform& rt = Placed(name, parent, {0.5f, 0.0f}, {x, 80.0f}, {420.0f, 96.0f});
    Image& face = Picture(rt, {0.22f, 0.45f, 0.85f, 1.0f});
    face.raycastTarget = true;
    Button& button = rt.GetGameObject().AddComponent<Button>();
    button.targetGraphic = face;
    Label(Stretched("Label", rt), 36.0f, TextAlignment::Center, caption);
    return button;
}

}  // namespace

void RemoteContentTestScene::Build(Platform::Scene) {
    RectTransform& canvas = ScreenCanvas("RemoteContentTest", 0);
    Platform::GameObject& root = canvas.GetGameObject();
    // Built inactive: the component starts on its first frame with its widgets in place.
    root.SetActive(false);
    Platform::GameObject::Create("EventSystem").AddComponent<EventSystem>();

    RectTransform& bar = Placed("ProgressBar", canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {1400.0f, 48.0f});
    Picture(Stretched("Background", bar), {0.1f, 0.1f, 0.1f, 0.8f});
    RectTransform& fillArea = Stretched("Fill", bar);
    Picture(fillArea, {0.22f, 0.45f, 0.85f, 1.0f});
    Slider& slider = bar.GetGameObject().AddComponent<Slider>();
    slider.fillRect = fillArea;
    slider.SetMinValue(0.0f);
    // The range has to stay 0 to 1, because the loader passes the download's completed fraction to
    // the slider unscaled.
    slider.SetMaxValue(1.0f);
    slider.SetValueWithoutNotify(0.0f);
    Text& text = Label(Placed("ProgressText", canvas, {0.5f, 0.5f}, {0.0f, -70.0f}, {1400.0f, 48.0f}), 32.0f,
                       TextAlignment::Center);

    auto& loader = root.AddComponent<LoadAssetsFromRemote>();
    loader.progressBar = slider;
    loader.progressText = text;
    loader._label = std::string(LoadAssetsFromRemote::ContentLabel);
    Platform::Ref<LoadAssetsFromRemote> target = loader;
    // The action is a member function pointer, so one helper serves all three buttons. The click
    // handler copies target and action, since wire and Build's locals are long gone when a click
    // arrives.
    auto wire = [target](Button& button, void (LoadAssetsFromRemote::*action)()) {
        // The subscription lives as long as the button; the loader may go first.
        button.onClick
            .Subscribe([target, action] {
                // Looked up again at each click; once the loader is gone, the click does nothing.
                if (LoadAssetsFromRemote* l = target.Get())
                    (l->*action)();
            })
            .Release();
    };
    wire(AddButton("GetRemoteContentButton", "Place remote", canvas, -460.0f),
         &LoadAssetsFromRemote::TestGetRemoteContent);
    wire(AddButton("CheckCatalogButton", "Check catalogs", canvas, 0.0f),
         &LoadAssetsFromRemote::CheckForCatalogUpdate);
    wire(AddButton("ClearCacheButton", "Clear cache", canvas, 460.0f), &LoadAssetsFromRemote::ClearCache);
    root.SetActive(true);
}

void RemoteContentTestScene::Register() {
    Platform::SceneManager::Register(std::string(Name), &Build);
}
