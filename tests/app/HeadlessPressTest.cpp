#include "app/HeadlessPress.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "tests/support/UiFixture.h"

namespace {

using namespace UiTest;
using Harrowlane::App::HeadlessPress;

// The press waits while the button cannot be tapped the way a person would tap it, then taps it once.
TEST(HeadlessPressTest, TapsTheNamedButtonOnceItCanBeTapped) {
    struct Case {
        const char* Name;
        // Builds the screen; returns what makes the button tappable (nothing: it is from the start).
        std::function<std::function<void()>(UiWorld&, RectTransform& canvas)> SetUp;
    };
    const std::vector<Case> cases = {
        {"there from the start",
         [](UiWorld& w, RectTransform& canvas) -> std::function<void()> {
             w.NewButton("PlayButton", canvas, {100, 100, 300, 100});
             return {};
         }},
        {"its object inactive",
         [](UiWorld& w, RectTransform& canvas) -> std::function<void()> {
             Button& b = w.NewButton("PlayButton", canvas, {100, 100, 300, 100});
             b.GetGameObject().SetActive(false);
             return [&b] { b.GetGameObject().SetActive(true); };
         }},
        {"a parent inactive",
         [](UiWorld& w, RectTransform& canvas) -> std::function<void()> {
             RectTransform& panel = UiWorld::NewRect("Panel", canvas, {0, 0, 800, 600});
             w.NewButton("PlayButton", panel, {100, 100, 300, 100});
             panel.GetGameObject().SetActive(false);
             return [&panel] { panel.GetGameObject().SetActive(true); };
         }},
        {"not interactable",
         [](UiWorld& w, RectTransform& canvas) -> std::function<void()> {
             Button& b = w.NewButton("PlayButton", canvas, {100, 100, 300, 100});
             b.interactable = false;
             return [&b] { b.interactable = true; };
         }},
        {"under a modal backdrop",
         [](UiWorld& w, RectTransform& canvas) -> std::function<void()> {
             w.NewButton("PlayButton", canvas, {100, 100, 300, 100});
             RectTransform& overlay = UiWorld::NewCanvas("Overlay", 10);
             RectTransform& backdrop = UiWorld::NewRect("Backdrop", overlay, {0, 0, 1920, 1080});
             backdrop.GetGameObject().AddComponent<Image>();
             return [&backdrop] { backdrop.GetGameObject().SetActive(false); };
         }},
        {"an inactive namesake made first",
         [](UiWorld& w, RectTransform& canvas) -> std::function<void()> {
             w.NewButton("PlayButton", canvas, {900, 100, 300, 100}).GetGameObject().SetActive(false);
             w.NewButton("PlayButton", canvas, {100, 100, 300, 100});
             return {};
         }},
        {"another button named otherwise",
         [](UiWorld& w, RectTransform& canvas) -> std::function<void()> {
             w.NewButton("SettingsButton", canvas, {100, 300, 300, 100});
             Button& b = w.NewButton("PlayButton", canvas, {100, 100, 300, 100});
             b.GetGameObject().SetActive(false);
             return [&b] { b.GetGameObject().SetActive(true); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UiWorld world;
        RectTransform& canvas = UiWorld::NewCanvas("Menu");
        const std::function<void()> release = c.SetUp(world, canvas);
        HeadlessPress& press = HeadlessPress::Create("PlayButton");
        if (release) {
            world.Step(10);
            EXPECT_TRUE(world.journal_.Take().empty());
            EXPECT_FALSE(press.Pressed());
            release();
        }
        world.Step(4);
        EXPECT_TRUE(press.Pressed());
        EXPECT_EQ(world.journal_.Take(), std::vector<std::string>{"PlayButton"});
        // Once is all: the button stays there and is not pressed again.
        world.Step(30);
        EXPECT_TRUE(world.journal_.Take().empty());
    }
}

// A widget whose button is a part of it (a tile with its face as the button) is tapped at its centre once
// that face takes input; a button that only lies over the widget is not its part.
TEST(HeadlessPressTest, AWidgetWhoseButtonIsAPartOfItIsTappedThroughThatPart) {
    struct Case {
        const char* Name;
        bool faceInteractable;
        bool coveredByAnother;
        std::vector<std::string> clicked;
    };
    const Case cases[] = {
        {"its face takes the tap", true, false, {"Face"}},
        {"its face takes no input", false, false, {}},
        {"another widget's button over it", true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        UiWorld world;
        RectTransform& canvas = UiWorld::NewCanvas("Menu");
        RectTransform& tile = UiWorld::NewRect("Ability0", canvas, {100, 100, 300, 100});
        Button& face = world.NewButton("Face", tile, {0, 0, 300, 100});
        face.interactable = c.faceInteractable;
        if (c.coveredByAnother)
            world.NewButton("Cover", UiWorld::NewCanvas("Overlay", 10), {100, 100, 300, 100});
        HeadlessPress& press = HeadlessPress::Create("Ability0");
        world.Step(10);
        EXPECT_EQ(press.Pressed(), !c.clicked.empty());
        EXPECT_EQ(world.journal_.Take(), c.clicked);
    }
}

// A screen that disables its button in its first frame (until it knows a server, say) takes the start of
// a tap made in that frame but not its click: the press waits and taps again once the button takes input.
class DisabledOnStart : public Platform::Component {
public:
    std::string TypeName() const override { return "DisabledOnStart"; }

protected:
    void Start() override { GetGameObject().GetComponent<Button>()->interactable = false; }
};

TEST(HeadlessPressTest, ATapTheButtonDidNotTakeIsMadeAgain) {
    UiWorld world;
    Button& button = world.NewButton("PlayButton", UiWorld::NewCanvas("Menu"), {100, 100, 300, 100});
    button.GetGameObject().AddComponent<DisabledOnStart>();
    HeadlessPress& press = HeadlessPress::Create("PlayButton");
    world.Step(10);
    EXPECT_FALSE(press.Pressed());
    EXPECT_TRUE(world.journal_.Take().empty());
    button.interactable = true;
    world.Step(4);
    EXPECT_TRUE(press.Pressed());
    EXPECT_EQ(world.journal_.Take(), std::vector<std::string>{"PlayButton"});
    world.Step(30);
    EXPECT_TRUE(world.journal_.Take().empty());
}

// A route presses its names in order, each once its own button can be tapped: a button that could be
// tapped all along waits for the names before it.
TEST(HeadlessPressTest, ARoutePressesEachNameInOrderOnceItsOwnButtonCanBeTapped) {
    UiWorld world;
    RectTransform& canvas = UiWorld::NewCanvas("Menu");
    Button& open = world.NewButton("ServerButton", canvas, {100, 100, 300, 100});
    world.NewButton("PlayButton", canvas, {100, 300, 300, 100});
    Button& close = world.NewButton("CloseButton", canvas, {900, 100, 300, 100});
    close.GetGameObject().SetActive(false);
    Platform::Subscription opens = open.onClick.Subscribe([&] { close.GetGameObject().SetActive(true); });
    Platform::LogCapture log;
    HeadlessPress& press = HeadlessPress::Create({"ServerButton", "CloseButton", "PlayButton"});
    world.Step(20);
    EXPECT_TRUE(press.Pressed());
    EXPECT_EQ(press.PressedCount(), 3u);
    EXPECT_EQ(world.journal_.Take(), (std::vector<std::string>{"ServerButton", "CloseButton", "PlayButton"}));
    EXPECT_EQ(log.Texts(Platform::LogLevel::Info),
              (std::vector<std::string>{"pressing ServerButton", "pressed ServerButton (1 of 3)",
                                        "pressing CloseButton", "pressed CloseButton (2 of 3)",
                                        "pressing PlayButton", "pressed PlayButton (3 of 3)"}));
    EXPECT_TRUE(press.ReportUnfinished());
    world.Step(30);
    EXPECT_TRUE(world.journal_.Take().empty());
}

// What the route still waits for at the end of the run, in one error line, once.
TEST(HeadlessPressTest, AnUnfinishedRouteNamesWhatItWaitsForOnce) {
    struct Case {
        const char* name;
        std::vector<std::string> route;
        std::vector<std::string> pressed;  // the journal
        const char* unfinished;            // nullptr: done
    };
    const std::vector<Case> cases = {
        {"done", {"PlayButton"}, {"PlayButton"}, nullptr},
        {"the only name never there",
         {"NoSuchButton"},
         {},
         "NoSuchButton never became tappable (0 of 1 pressed)"},
        {"the last name never there",
         {"PlayButton", "NoSuchButton"},
         {"PlayButton"},
         "NoSuchButton never became tappable (1 of 2 pressed)"},
        {"a name in the middle",
         {"PlayButton", "NoSuchButton", "PlayButton", "Other"},
         {"PlayButton"},
         "NoSuchButton never became tappable (1 of 4 pressed; not tried: PlayButton, Other)"},
        {"an inactive button", {"Hidden"}, {}, "Hidden never became tappable (0 of 1 pressed)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld world;
        RectTransform& canvas = UiWorld::NewCanvas("Menu");
        world.NewButton("PlayButton", canvas, {100, 100, 300, 100});
        world.NewButton("Hidden", canvas, {500, 100, 300, 100}).GetGameObject().SetActive(false);
        HeadlessPress& press = HeadlessPress::Create(c.route);
        world.Step(30);
        EXPECT_EQ(world.journal_.Take(), c.pressed);
        Platform::LogCapture log;
        EXPECT_EQ(press.ReportUnfinished(), c.unfinished == nullptr);
        EXPECT_EQ(press.ReportUnfinished(), c.unfinished == nullptr);
        if (c.unfinished)
            EXPECT_EQ(log.Texts(Platform::LogLevel::Error),
                      std::vector<std::string>{std::string("press route unfinished: ") + c.unfinished});
        else
            EXPECT_TRUE(log.Texts(Platform::LogLevel::Error).empty());
    }
}

TEST(HeadlessPressTest, ARouteIsNamesBetweenCommas) {
    struct Case {
        const char* text;
        std::optional<std::vector<std::string>> route;  // none: refused
    };
    const std::vector<Case> cases = {
        {"PlayButton", std::vector<std::string>{"PlayButton"}},
        {"ServerButton,CloseButton,PlayButton",
         std::vector<std::string>{"ServerButton", "CloseButton", "PlayButton"}},
        {" PlayButton , Map Button ", std::vector<std::string>{"PlayButton", "Map Button"}},
        {"PlayButton,PlayButton", std::vector<std::string>{"PlayButton", "PlayButton"}},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"PlayButton,", std::nullopt},
        {",PlayButton", std::nullopt},
        {"PlayButton,,MapButton", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto route = HeadlessPress::ParseRoute(c.text, error);
        EXPECT_EQ(route, c.route);
        EXPECT_EQ(error.empty(), c.route.has_value()) << error;
    }
}

// A scene change does not lose the press: it waits on the persistent object for the next screen.
TEST(HeadlessPressTest, WaitsAcrossSceneChanges) {
    UiWorld world;
    // The input goes on in the game's overlay, which stays loaded; here the event system stays instead.
    Platform::DontDestroyOnLoad(*Platform::GameObject::Find("EventSystem"));
    Platform::SceneManager::Register("menu", [&world](Platform::Scene) {
        world.NewButton("PlayButton", UiWorld::NewCanvas("Menu"), {100, 100, 300, 100});
    });
    Platform::SceneManager::Register("boot", [](Platform::Scene) {});
    Platform::SceneManager::LoadSceneAsync("boot", Platform::LoadSceneMode::Single);
    world.Step(2);
    HeadlessPress& press = HeadlessPress::Create("PlayButton");
    world.Step(5);
    EXPECT_FALSE(press.Pressed());
    Platform::SceneManager::LoadSceneAsync("menu", Platform::LoadSceneMode::Single);
    world.Step(6);
    EXPECT_TRUE(press.Pressed());
    EXPECT_EQ(world.journal_.Take(), std::vector<std::string>{"PlayButton"});
}

}  // namespace
