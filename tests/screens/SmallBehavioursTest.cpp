// The small behaviours screens put on their controls: striped rows, the help popup, the canvas's mobile
// height and the transition effect's fades, on the manual clock.
#include "screens/SmallBehaviours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/screens/ScreenWorld.h"

namespace ScreensTest {
namespace {

using Texts = std::vector<std::string>;

// Rows are striped by their place among their siblings on their first frame, and keep the colour when
// they move later.
TEST(SmallBehavioursTest, RowsAreStripedByTheirSiblingIndex) {
    ScreenWorld ui;
    RectTransform& list = UiWorld::NewCanvas("List");
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    std::vector<DropDownColorBG*> rows;
    for (int i = 0; i < 4; ++i) {
        RectTransform& row = RectTransform::Create("Row" + std::to_string(i), &list);
        auto& image = row.GetGameObject().AddComponent<Image>();
        image.color = {0, 0, 1, 1};
        auto& stripe = row.GetGameObject().AddComponent<DropDownColorBG>();
        stripe.bgImage = image;
        stripe.greyColor = grey;
        rows.push_back(&stripe);
    }
    Platform::LogCapture log;
    ui.Step();
    const Color expected[] = {Colors::White, grey, Colors::White, grey};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(rows[static_cast<std::size_t>(i)]->bgImage->color, expected[i]) << i;
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "OnEnable : sibling 3"));

    rows[0]->GetTransform().SetSiblingIndex(3);
    ui.Step();
    EXPECT_EQ(rows[0]->bgImage->color, Colors::White);
}

// A help popup shows while the pointer is over its button; one left open when its screen went is hidden
// when the button is active again.
TEST(SmallBehavioursTest, AHelpPopupIsHiddenAgainOnEnable) {
    ScreenWorld ui;
    RectTransform& canvas = UiWorld::NewCanvas("Screen");
    canvas.GetGameObject().SetActive(false);  // wired before it wakes, as a scene is
    RectTransform& button = UiWorld::NewRect("Info", canvas, {100, 100, 80, 80});
    button.GetGameObject().AddComponent<Image>();
    RectTransform& popup = UiWorld::NewRect("Help", canvas, {200, 100, 400, 200});
    auto& info = button.GetGameObject().AddComponent<InfoButton>();
    info.helpTextPopup = &popup.GetGameObject();
    canvas.GetGameObject().SetActive(true);
    ui.Step();
    EXPECT_FALSE(popup.GetGameObject().ActiveSelf());

    Platform::Audio::AudioRecorder sounds;
    ui.MouseTo({140, 140});
    EXPECT_TRUE(popup.GetGameObject().ActiveSelf());
    EXPECT_EQ(sounds.Take(), Texts{OneShot(AudioEventData::TabClick)});
    ui.MouseTo({900, 900});
    EXPECT_FALSE(popup.GetGameObject().ActiveSelf());

    ui.MouseTo({140, 140});
    ASSERT_TRUE(popup.GetGameObject().ActiveSelf());
    canvas.GetGameObject().SetActive(false);  // the screen goes with the popup open
    popup.GetGameObject().SetActive(true);
    canvas.GetGameObject().SetActive(true);
    EXPECT_FALSE(popup.GetGameObject().ActiveSelf());
}

TEST(SmallBehavioursTest, TheCanvasTakesTheMobileHeight) {
    ScreenWorld ui;
    GameObject& root = GameObject::Create("Canvas");
    root.SetActive(false);
    auto& scaler = root.AddComponent<CanvasScaler>();
    auto& responsive = root.AddComponent<ResponsiveCanvas>();
    responsive.canvasScaler = scaler;
    responsive.mobileRefHeight = 1280;
    root.SetActive(true);
    EXPECT_EQ(scaler.referenceResolution(), glm::vec2(1920, 1280));
}

// Fades take the effect's progress over a second; a fade out during a fade in jumps to 1 at once and
// runs down, and the fade in does not come back.
TEST(SmallBehavioursTest, FadeOutDuringFadeIn) {
    ScreenWorld ui;
    GameObject& go = GameObject::Create("Transition");
    go.SetActive(false);
    auto& volume = go.AddComponent<Platform::PostProcessVolume>();
    auto* effect = volume.Profile()->Add<Platform::ScreenTransition>();
    effect->progress.value = 0.7f;  // whatever the profile held: wake starts from 0
    auto& transition = go.AddComponent<TransitionUI>();
    transition.effectsVolume = volume;
    go.SetActive(true);
    EXPECT_EQ(effect->progress.value, 0.0f);
    EXPECT_TRUE(effect->progress.overrideState);

    transition.FadeIn();
    ui.Step(15);  // half a second
    EXPECT_NEAR(transition.Progress(), 0.5f, 0.05f);
    transition.FadeOut();
    EXPECT_EQ(transition.Progress(), 1.0f);
    ui.Step(15);
    EXPECT_NEAR(transition.Progress(), 0.5f, 0.05f);
    ui.Step(20);
    EXPECT_EQ(transition.Progress(), 0.0f);
    ui.Step(10);
    EXPECT_EQ(transition.Progress(), 0.0f);
}

}  // namespace
}  // namespace ScreensTest
