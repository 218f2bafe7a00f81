/*
 * Runs the notification overlay in a live engine and judges it from outside: taps go in at screen
 * positions, and panels, texts, the fade's alpha and the taps that leak to a button beneath come
 * back out. Nothing moves until a test steps frames of 1/30 s, so spinner angles and fade values
 * can be worked out exactly. Each test, and each row of a table, builds its own overlay, so
 * callbacks and tap counts start fresh. The order inside a case matters: show the element first,
 * then ask where it lies, then tap, because a tap itself uses up frames.
 */
#include "shell/ui/NotificationUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UI.h"
#include "shell/ui/NotificationScene.h"
#include "tests/support/Frames.h"

namespace {

using namespace Platform;
using namespace Platform::UI;
using TestSupport::kFrame;

// The "Notification" scene loaded as an overlay on a 1920 x 1080 screen, above a world screen whose
// full-screen button "Beneath" (on a canvas of a high sort order of its own) counts the taps that
// reach it.
// Table tests make one per case.
class Overlay {
public:
    // The engine member already exists when this body runs. The scene has to be registered before
    // it is loaded by name, and the overlay component can be looked up only once the load is done.
    Overlay() {
        Camera::SetScreenSize({1920, 1080});
        NotificationScene::Register();
        auto load =
            SceneManager::LoadSceneAsync(std::string(NotificationScene::Name), LoadSceneMode::Additive);
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. A failed load is therefore recorded and construction goes on, with ui
        // possibly null.
        EXPECT_TRUE(engine->StepUntil([&] { return load->IsDone(); }, kFrame, 10));
        ui = GameObject::FindObjectOfType<NotificationUI>();

        RectTransform& world = RectTransform::Create("World");
        // The overlay must take taps ahead of a canvas with order 100, so its own canvas has to
        // rank above that for the modal cases to hold.
        world.GetGameObject().AddComponent<Canvas>().SetSortingOrder(100);
        RectTransform& beneath = RectTransform::Create("Beneath", &world);
        beneath.Stretch();
        beneath.GetGameObject().AddComponent<Image>();
        // The lambda keeps this, so an Overlay must stay where it was built; the subscription is
        // held in subs, which goes away together with the counter.
        subs += beneath.GetGameObject().AddComponent<Button>().onClick.Subscribe([this] { ++beneathTaps; });
    }

    void Frames(int n) { engine->StepFrames(n, kFrame); }
    // Press and release are fed on separate frames, so one tap also advances time by 2/30 s. A
    // fade or spinner that is running moves on by two frames during it.
    void Tap(glm::vec2 p) {
        Input::Feed().touches = {{0, TouchPhase::Began, p, {0, 0}}};
        Frames(1);
        Input::Feed().touches = {{0, TouchPhase::Ended, p, {0, 0}}};
        Frames(1);
    }
    // A tap at the centre of the widget's resolved screen rectangle.
    template <class W>
    void TapOn(const Ref<W>& widget) {
        // A null widget ends this helper only; the calling test carries on with the failure
        // recorded. An inactive widget is still tapped, at the place its rectangle occupies.
        ASSERT_TRUE(widget);
        Tap(Center(widget->template GetComponent<RectTransform>()->ScreenRect()));
    }
    // Asks for activity in the whole hierarchy, so a panel under an inactive parent counts as
    // hidden, and so does a null reference.
    static bool Shown(const Ref<GameObject>& panel) { return panel && panel->ActiveInHierarchy(); }
    float Alpha() const { return ui->transitionImage->color.a; }
    static std::string Caption(const Ref<Button>& b) { return b->GetComponentInChildren<Text>(true)->text(); }

    // Declared first, so it is built before anything in the constructor body needs it and is
    // destroyed last, after the subscriptions.
    EngineScope engine;
    NotificationUI* ui = nullptr;
    int beneathTaps = 0;
    Subscriptions subs;
};

// The test framework creates a new fixture for each TEST_F, so every such test starts with a newly
// loaded overlay and can call the helpers directly.
class OverlayTest : public ::testing::Test, public Overlay {};

// One overlay is carried through all the steps, and later steps lean on earlier ones: the count in
// ok runs on from 1 to 2, and the last tap gets through only because the fade has ended.
TEST_F(OverlayTest, EachElementShowsAndHidesAndTheAlertTakesItsTapAboveEverything) {
    ASSERT_NE(ui, nullptr);
    EXPECT_FALSE(SceneManager::IsRemote(std::string(NotificationScene::Name)));  // built in
    for (const auto* panel : {&ui->alertPanel, &ui->decisionPanel, &ui->hintPanel, &ui->spinnerPanel,
                              &ui->loadingPanel, &ui->versionPanel})
        EXPECT_FALSE(Shown(*panel));

    int ok = 0;
    ui->ShowAlertPanel("Connection Error", "Please check your connection", "Quit Game", [&] {
        EXPECT_FALSE(Shown(ui->alertPanel));  // the callback runs after the panel has closed
        ++ok;
    });
    ASSERT_TRUE(Shown(ui->alertPanel));
    EXPECT_EQ(ui->alertTitleTxt->text(), "Connection Error");
    EXPECT_EQ(ui->alertBodyTxt->text(), "Please check your connection");
    EXPECT_EQ(Caption(ui->alertOkBtn), "Quit Game");
    // Press and release together must count as one click, and the button beneath must not see it
    // although the alert closes during the tap.
    TapOn(ui->alertOkBtn);
    EXPECT_EQ(ok, 1);
    EXPECT_FALSE(Shown(ui->alertPanel));
    EXPECT_EQ(beneathTaps, 0);

    ui->ShowHintPanel("Loading...");
    EXPECT_TRUE(Shown(ui->hintPanel));
    EXPECT_EQ(ui->hintText->text(), "Loading...");
    ui->CloseHintPanel();
    EXPECT_FALSE(Shown(ui->hintPanel));

    ui->SetVersion("1.0.3");
    ui->SetLoadingProgress(0.5f, "50%");  // also while the bar is hidden
    EXPECT_FLOAT_EQ(ui->loadingFill->fillAmount(), 0.5f);
    // Showing the bar resets the fill to 0 and the text to empty, so the 0.5 and "50%" set while
    // it was hidden are lost. Progress has to be set after this call. The version text is not
    // reset: "1.0.3" survives both showing and closing.
    ui->ShowLoadingBar();
    EXPECT_TRUE(Shown(ui->loadingPanel));
    EXPECT_TRUE(Shown(ui->versionPanel));
    EXPECT_FLOAT_EQ(ui->loadingFill->fillAmount(), 0.0f);
    EXPECT_EQ(ui->progressText->text(), "");
    ui->SetLoadingProgress(0.2f, "20%");
    EXPECT_FLOAT_EQ(ui->loadingFill->fillAmount(), 0.2f);
    EXPECT_EQ(ui->progressText->text(), "20%");
    ui->CloseLoadingBar();
    EXPECT_FALSE(Shown(ui->loadingPanel));
    EXPECT_FALSE(Shown(ui->versionPanel));
    EXPECT_EQ(ui->versionText->text(), "1.0.3");

    ui->ShowSpinner();
    EXPECT_TRUE(Shown(ui->spinnerPanel));
    Frames(3);
    // -500 degrees a second: three frames of 1/30 s turn it by -50, read back as 310.
    EXPECT_NEAR(ui->spinnerT->GetTransform().LocalEulerAngles().z, 310.0f, 1e-3f);
    ui->HideSpinner();
    EXPECT_FALSE(Shown(ui->spinnerPanel));

    // The start value is applied at once, before a frame is stepped; the same holds for the fade
    // out, which starts at 1.
    ui->FadeInTransition();
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    // 15 frames are 0.5 s, half of the fade's 1 s, and out quad gives 1 - (1 - 0.5)^2 = 0.75.
    Frames(15);
    EXPECT_NEAR(Alpha(), 0.75f, 1e-4f);  // the tweens' default easing (out quad) halfway through
    Frames(15);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-5f);
    ui->FadeOutTransition();
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Frames(30);
    EXPECT_NEAR(Alpha(), 0.0f, 1e-5f);

    // A modal alert: a tap on its backdrop, away from its button, reaches nothing beneath it.
    ui->ShowAlertPanel("", "Again", "Ok", [&] { ++ok; });
    Tap({100, 1000});
    EXPECT_EQ(beneathTaps, 0);
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(Shown(ui->alertPanel));
    TapOn(ui->alertOkBtn);
    EXPECT_EQ(ok, 2);
    // The fade out has finished by now as well. A fade still under way would take this tap and the
    // count would stay at 0.
    Tap({100, 1000});
    EXPECT_EQ(beneathTaps, 1);  // the same tap, with the alert gone
}

// Each row opens alerts, taps the button's centre okTaps times and then compares three things:
// which callbacks ran and in what order, whether an alert is still open, and how many taps went
// past it.
TEST_F(OverlayTest, EachAlertCallbackRunsOnceAndOnlyForItsOwnAlert) {
    struct Case {
        const char* name;
        // Opens alerts through the overlay; `calls` counts the runs of callbacks by name.
        std::function<void(NotificationUI&, std::vector<std::string>& calls)> open;
        int okTaps;  // taps at the centre of the alert's button, shown or not
        std::vector<std::string> expected;
        bool shownAfter;
        int beneath;  // taps that fell through to the screen beneath
    };
    using Calls = std::vector<std::string>;
    const std::vector<Case> cases = {
        {"no callback",
         [](NotificationUI& ui, Calls&) { ui.ShowAlertPanel("Error", "m", "Ok", nullptr); },
         1,
         {},
         false,
         0},
        {"a callback, the button tapped twice",
         [](NotificationUI& ui, Calls& calls) {
             // The first tap closes the alert and runs "a". The second lands where the button was,
             // finds it hidden and reaches the screen beneath, hence one call and one tap beneath.
             ui.ShowAlertPanel("Error", "m", "Ok", [&] { calls.push_back("a"); });
         },
         2,
         {"a"},
         false,
         1},
        {"replaced by a second alert while open",
         [](NotificationUI& ui, Calls& calls) {
             ui.ShowAlertPanel("Error", "first", "Ok", [&] { calls.push_back("a"); });
             // Opening over an open alert replaces its callback. The first one is dropped without
             // being run, so a single tap yields "b" alone.
             ui.ShowAlertPanel("Error", "second", "Ok", [&] { calls.push_back("b"); });
         },
         1,
         {"b"},
         false,
         0},
        {"the next alert opened from inside the callback keeps its own",
         [](NotificationUI& ui, Calls& calls) {
             // The second alert is opened while the first one's callback is still running. The
             // panel must therefore be closed, and the old callback let go, before the callback is
             // called; done afterwards, either step would wipe out the alert just opened.
             ui.ShowAlertPanel("Error", "first", "Ok", [&ui, &calls] {
                 calls.push_back("a");
                 ui.ShowAlertPanel("Error", "second", "Ok", [&] { calls.push_back("b"); });
             });
         },
         2,
         {"a", "b"},
         false,
         0},
        {"chained, after the first tap only",
         [](NotificationUI& ui, Calls& calls) {
             // The same chain stopped after one tap: "a" has run, and the second alert must still
             // be open and waiting.
             ui.ShowAlertPanel("Error", "first", "Ok", [&ui, &calls] {
                 calls.push_back("a");
                 ui.ShowAlertPanel("Error", "second", "Ok", [&] { calls.push_back("b"); });
             });
         },
         1,
         {"a"},
         true,
         0},
        {"cleared, then a new alert",
         [](NotificationUI& ui, Calls& calls) {
             ui.ShowAlertPanel("Error", "first", "Ok", [&] { calls.push_back("a"); });
             ui.Clear();
             // ActiveSelf looks at the panel's own flag, so this holds only if the panel itself
             // was switched off, not merely a parent of it.
             EXPECT_FALSE(ui.alertPanel->ActiveSelf());
             ui.ShowAlertPanel("Error", "second", "Ok", [&] { calls.push_back("b"); });
         },
         1,
         {"b"},
         false,
         0},
        {"cleared: the callback stays, though no button can run it",
         [](NotificationUI& ui, Calls& calls) {
             ui.ShowAlertPanel("Error", "first", "Ok", [&] { calls.push_back("a"); });
             ui.Clear();
             ui.AlertOk();
         },
         0,
         {"a"},
         false,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Overlay o;
        Calls calls;
        // The callbacks stored here refer to calls, and some of them run only during the taps
        // below, so the vector must live at least until those are done.
        c.open(*o.ui, calls);
        for (int i = 0; i < c.okTaps; ++i)
            o.TapOn(o.ui->alertOkBtn);
        EXPECT_EQ(calls, c.expected);
        EXPECT_EQ(Overlay::Shown(o.ui->alertPanel), c.shownAfter);
        // Taps on a hidden alert's button fall through to the screen beneath.
        EXPECT_EQ(o.beneathTaps, c.beneath);
    }
}

// An absent title and an empty one are different inputs with the same result. In every row the
// body line and the button caption must be unaffected by the title.
TEST(OverlayAlertTitle, AnAbsentOrEmptyTitleHidesTheTitleLineOnly) {
    struct Case {
        const char* name;
        std::optional<std::string> title;
        bool titleShown;
    };
    const std::vector<Case> cases = {
        {"absent", std::nullopt, false},
        {"empty", std::string(), false},
        {"a text", std::string("Success"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Overlay o;
        o.ui->ShowAlertPanel(c.title, "Ability upgraded", "Ok", nullptr);
        EXPECT_EQ(o.ui->alertTitleTxt->GetGameObject().ActiveInHierarchy(), c.titleShown);
        // The text is compared only when a title is shown, since reading the value of an absent
        // optional would be undefined.
        if (c.titleShown) {
            EXPECT_EQ(o.ui->alertTitleTxt->text(), *c.title);
        }
        EXPECT_TRUE(o.ui->alertBodyTxt->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(o.ui->alertBodyTxt->text(), "Ability upgraded");
        EXPECT_EQ(Overlay::Caption(o.ui->alertOkBtn), "Ok");
    }
}

TEST_F(OverlayTest, AFadeOutDuringAFadeInStopsItSilentlyAndRunsItsOwnSecond) {
    ui->FadeInTransition();
    // 10 frames are a third of the fade: 1 - (2/3)^2 is about 0.56, well clear of both ends.
    Frames(10);
    const float partway = Alpha();
    EXPECT_GT(partway, 0.0f);
    EXPECT_LT(partway, 1.0f);
    // Holding the pointer keeps the first tween available for questions after the overlay has
    // replaced it with another.
    const TweenPtr fadeIn = ui->RunningFade();
    int fadeInCompleted = 0;
    // Counts natural endings. The tween is stopped rather than finished, so this stays at 0 and
    // IsComplete stays false.
    fadeIn->OnComplete([&] { ++fadeInCompleted; });

    ui->FadeOutTransition();
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);  // jumps to its own start
    EXPECT_NE(ui->RunningFade(), fadeIn);
    EXPECT_FALSE(fadeIn->IsActive());
    std::vector<float> alphas;
    for (int i = 0; i < 30; ++i) {
        // After n frames the alpha should be (1 - n/30)^2, falling from about 0.93 to 0. A fade in
        // left running would have 20 frames to go and would push the value up in between.
        Frames(1);
        alphas.push_back(Alpha());
    }
    // Only the fade out moves the alpha: down every frame, to 0 after 1 s.
    for (std::size_t i = 1; i < alphas.size(); ++i)
        EXPECT_LT(alphas[i], alphas[i - 1]) << "frame " << i;
    EXPECT_NEAR(alphas.back(), 0.0f, 1e-5f);
    // Going past the end shows that the alpha rests at 0 and that no tween picks it up again.
    Frames(10);
    EXPECT_NEAR(Alpha(), 0.0f, 1e-5f);
    EXPECT_EQ(fadeInCompleted, 0);
    EXPECT_FALSE(fadeIn->IsComplete());
}

// The count beneath is 1 where the element lets the tap through and 0 where it takes it. Alerts,
// decisions and a fade that is not fully transparent take it; hints, the loading bar, the version
// label and the spinner do not.
TEST(OverlayTaps, ModalPanelsAndACoveredScreenTakeTapsAndTheRestLetThemThrough) {
    // Every case taps at a point where the element lies over the full-screen button beneath.
    struct Case {
        const char* name;
        std::function<void(Overlay&)> show;
        std::function<glm::vec2(Overlay&)> where;
        int beneath;
    };
    const auto corner = [](Overlay&) { return glm::vec2{60, 1020}; };  // far from every window
    // Takes a pointer to one of the overlay's members and returns a function, because no overlay
    // exists yet when the table is built. The rectangle is looked up later, on the overlay of the
    // case being run.
    const auto centreOf = [](auto member) {
        return [member](Overlay& o) {
            return Center((o.ui->*member)->template GetComponent<RectTransform>()->ScreenRect());
        };
    };
    const std::vector<Case> cases = {
        {"nothing shown", [](Overlay&) {}, corner, 1},
        {"the alert's backdrop", [](Overlay& o) { o.ui->ShowAlertPanel("t", "m", "Ok", nullptr); }, corner,
         0},
        {"the alert's window beside its button",
         [](Overlay& o) { o.ui->ShowAlertPanel("t", "m", "Ok", nullptr); },
         [](Overlay& o) {
             const Rect r = o.ui->alertOkBtn->GetComponent<RectTransform>()->ScreenRect();
             // 20 pixels left of the button's edge at half its height: outside the button, yet
             // still over the window around it.
             return glm::vec2{r.x - 20, r.y + r.height / 2};
         },
         0},
        {"the decision's backdrop",
         [](Overlay& o) { o.ui->ShowDecisionPanel("m", "Yes", "No", nullptr, nullptr); }, corner, 0},
        {"the hint", [](Overlay& o) { o.ui->ShowHintPanel("Loading..."); },
         centreOf(&NotificationUI::hintText), 1},
        {"the loading bar", [](Overlay& o) { o.ui->ShowLoadingBar(); },
         centreOf(&NotificationUI::loadingFill), 1},
        {"the version label", [](Overlay& o) { o.ui->ShowLoadingBar(); },
         centreOf(&NotificationUI::versionText), 1},
        {"the spinner", [](Overlay& o) { o.ui->ShowSpinner(); }, centreOf(&NotificationUI::spinnerT), 1},
        {"a covering fade",
         [](Overlay& o) {
             // 30 frames bring the alpha to 1, so the image covers the screen and takes the tap.
             o.ui->FadeInTransition();
             o.Frames(30);
         },
         corner, 0},
        {"a fade half way out",
         [](Overlay& o) {
             // After 15 frames the alpha is down to 0.25, and it falls further during the tap, but
             // a partly transparent image still takes it.
             o.ui->FadeOutTransition();
             o.Frames(15);
         },
         corner, 0},
        {"a finished fade out",
         [](Overlay& o) {
             // One frame more than the fade's 30, so the press begins after the alpha has reached
             // 0, when the image stops taking taps.
             o.ui->FadeOutTransition();
             o.Frames(31);
         },
         corner, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Overlay o;
        c.show(o);
        o.Tap(c.where(o));
        EXPECT_EQ(o.beneathTaps, c.beneath);
    }
}

TEST(OverlayLayout, OnAnotherScreenShapeTheBackdropStillCoversItAndTheButtonStillTakesItsTap) {
    // One shape is wider than the 1920 x 1080 the overlay was loaded at (about 2.22 against 1.78)
    // and one is narrower (about 1.33).
    for (const glm::ivec2 screen : {glm::ivec2{2400, 1080}, glm::ivec2{1024, 768}}) {
        SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
        Overlay o;
        // The size changes after the scene was loaded and no frame is stepped before the
        // rectangles are read, so the layout has to follow the new size straight away.
        Camera::SetScreenSize(screen);
        int ok = 0;
        o.ui->ShowAlertPanel("t", "m", "Ok", [&] { ++ok; });
        // The backdrop is looked up by its object name, so renaming it in the scene breaks this
        // test.
        const Rect backdrop = o.ui->alertPanel->GetTransform()
                                  .Find("Backdrop")
                                  ->GetGameObject()
                                  .GetComponent<RectTransform>()
                                  ->ScreenRect();
        EXPECT_FLOAT_EQ(backdrop.x, 0.0f);
        EXPECT_FLOAT_EQ(backdrop.y, 0.0f);
        EXPECT_FLOAT_EQ(backdrop.width, static_cast<float>(screen.x));
        EXPECT_FLOAT_EQ(backdrop.height, static_cast<float>(screen.y));
        const Rect button = o.ui->alertOkBtn->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(button.x, 0.0f);
        EXPECT_LE(button.x + button.width, static_cast<float>(screen.x));
        o.TapOn(o.ui->alertOkBtn);
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(o.beneathTaps, 0);
    }
}

// Two shows followed by one hide must leave the spinner off, which a count of requests would not
// do.
TEST_F(OverlayTest, TheSpinnerIsAFlagAndTurnsOnlyWhileSet) {
    ui->ShowSpinner();
    ui->ShowSpinner();
    EXPECT_TRUE(ui->IsSpinnerEnabled());
    Frames(6);  // -100 degrees
    EXPECT_NEAR(ui->spinnerT->GetTransform().LocalEulerAngles().z, 260.0f, 1e-3f);
    ui->HideSpinner();  // one hide, whatever came before
    EXPECT_FALSE(ui->IsSpinnerEnabled());
    EXPECT_FALSE(Shown(ui->spinnerPanel));
    // Hiding stops the turning but does not reset it: the angle is still 260 after six more
    // frames.
    Frames(6);
    EXPECT_NEAR(ui->spinnerT->GetTransform().LocalEulerAngles().z, 260.0f, 1e-3f);
}

TEST_F(OverlayTest, TheDecisionButtonsCloseItThenRunTheirCallbackWhichStaysKept) {
    std::vector<std::string> calls;
    ui->ShowDecisionPanel(
        "Leave the battle?", "Leave", "Stay",
        [&] {
            EXPECT_FALSE(Shown(ui->decisionPanel));
            calls.push_back("yes");
        },
        [&] { calls.push_back("no"); });
    EXPECT_EQ(ui->decisionText->text(), "Leave the battle?");
    EXPECT_EQ(Caption(ui->decisionYesBtn), "Leave");
    EXPECT_EQ(Caption(ui->decisionNoBtn), "Stay");
    TapOn(ui->decisionYesBtn);
    EXPECT_EQ(calls, (std::vector<std::string>{"yes"}));
    EXPECT_FALSE(Shown(ui->decisionPanel));
    ui->DecisionNO();  // kept: runs even with the panel closed
    EXPECT_EQ(calls, (std::vector<std::string>{"yes", "no"}));

    // Null callbacks replace the ones kept from the first question. Had the old "no" survived, the
    // tap below would make a third entry in calls.
    ui->ShowDecisionPanel("Quit?", "Yes", "No", nullptr, nullptr);
    TapOn(ui->decisionNoBtn);  // none given: only closes
    EXPECT_FALSE(Shown(ui->decisionPanel));
    EXPECT_EQ(calls.size(), 2u);
    EXPECT_EQ(beneathTaps, 0);
}

}  // namespace
