/*
 * Simulated taps, mouse moves and touches go through a small UI built by the support fixture, and
 * the handlers they reach leave strings in a journal. Taking the journal returns what has gathered
 * and empties it, so a check sees just the notifications since the previous take. Two table-driven
 * tests build a new world per case, to show which widget a tap reaches and how masks clip it. The
 * other tests run several steps in one fixture, where the pointer, the drag or the layout carries
 * over from step to step, so their order matters.
 */
#include "platform/ui/EventSystem.h"

#include <functional>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "tests/support/UiFixture.h"

namespace UiTest {
namespace {

// Adds nothing to the fixture; it gives the tests below a suite name of their own.
class EventSystemTest : public UiFixture {};

// Has an image but no click handler, so it stops taps without reacting to them. The returned
// reference lets a case hide the backdrop itself while its canvas stays as it is.
RectTransform& Backdrop(RectTransform& canvas) {
    RectTransform& rt = RectTransform::Create("Backdrop", &canvas);
    rt.Stretch();
    rt.GetGameObject().AddComponent<Image>().color = {0, 0, 0, 0.5f};
    return rt;
}

TEST(EventSystemTaps, ATapReachesTheTopmostTargetsHandler) {
    // Every case starts from one button "Under" at (100, 100, 400, 400) on a canvas of sort order 0.
    struct Case {
        const char* name;
        // Runs once "Main" and "Under" exist, so whatever it creates is newer than both. That is
        // why the cases about stacking must change the sibling or sort order to end up below.
        std::function<void(UiWorld&, RectTransform& main, Button& under)> setUp;
        glm::vec2 tap;
        const char* reached;  // "" when the tap reaches no handler
    };
    const std::vector<Case> cases = {
        {"the button alone", [](UiWorld&, RectTransform&, Button&) {}, {200, 200}, "Under"},
        {"beside the button", [](UiWorld&, RectTransform&, Button&) {}, {600, 200}, ""},
        {"a later sibling lies on top",
         [](UiWorld& t, RectTransform& main, Button&) {
             // Covers 150..550 on both axes while "Under" covers 100..500, so the tap at (200,
             // 200) lies on both and the sibling order alone decides.
             t.NewButton("Over", main, {150, 150, 400, 400});
         },
         {200, 200},
         "Over"},
        {"an earlier sibling lies below",
         [](UiWorld& t, RectTransform& main, Button&) {
             // The same overlap as in the case before, but moved in front of "Under" in the
             // sibling list, which puts it beneath.
             t.NewButton("Over", main, {150, 150, 400, 400})
                 .GetComponent<RectTransform>()
                 ->SetAsFirstSibling();
         },
         {200, 200},
         "Under"},
        {"a canvas of higher sort order, made first",
         [](UiWorld& t, RectTransform&, Button&) {
             // The case runs after "Main" was made; a higher order wins whatever the creation order.
             RectTransform& popup = t.NewCanvas("Popup", 5);
             t.NewButton("Popup", popup, {0, 0, 300, 300});
         },
         {200, 200},
         "Popup"},
        {"a canvas of lower sort order, made later",
         [](UiWorld& t, RectTransform&, Button&) {
             // Order -1 is below the 0 of "Main", so being made later does not bring this canvas
             // to the top.
             RectTransform& low = t.NewCanvas("Low", -1);
             t.NewButton("Low", low, {0, 0, 300, 300});
         },
         {200, 200},
         "Under"},
        {"an image that is no target over the button",
         [](UiWorld&, RectTransform& main, Button&) {
             UiWorld::NewRect("Glow", main, {0, 0, 600, 600})
                 .GetGameObject()
                 .AddComponent<Image>()
                 .raycastTarget = false;
         },
         {200, 200},
         "Under"},
        {"an image that is a target over the button",
         [](UiWorld&, RectTransform& main, Button&) {
             // The image has no handler, yet the tap ends there. A handler is looked for on the
             // topmost target and up its parents, not on a sibling lying beneath it.
             UiWorld::NewRect("Card", main, {0, 0, 600, 600}).GetGameObject().AddComponent<Image>();
         },
         {200, 200},
         ""},
        {"the button's own label, handler found up the parents",
         [](UiWorld&, RectTransform&, Button& under) {
             // The label fills the button, so the tap point is on both. The text has no click
             // handler of its own, and its parent's must be the one that runs.
             RectTransform& label = RectTransform::Create("Label", under.GetComponent<RectTransform>());
             label.Stretch();
             label.GetGameObject().AddComponent<Text>().SetText("OK");
         },
         {200, 200},
         "Under"},
        {"a group over it that does not block taps",
         [](UiWorld& t, RectTransform& main, Button&) {
             // The flag sits on the parent, while "Ghost" is the widget that covers the tap: a
             // group that does not block lets taps through its descendants too.
             RectTransform& hud = UiWorld::NewRect("Hud", main, {0, 0, 1920, 1080});
             hud.GetGameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
             t.NewButton("Ghost", hud, {0, 0, 600, 600});
         },
         {200, 200},
         "Under"},
        {"a group on the button that is not interactable",
         [](UiWorld&, RectTransform&, Button& under) {
             under.GetGameObject().AddComponent<CanvasGroup>().interactable = false;
         },
         {200, 200},
         ""},
        {"a button that is not interactable",
         [](UiWorld&, RectTransform&, Button& under) { under.interactable = false; },
         {200, 200},
         ""},
        {"a full-screen backdrop above",
         [](UiWorld& t, RectTransform&, Button&) { Backdrop(t.NewCanvas("Alert", 10)); },
         {200, 200},
         ""},
        {"the alert's button on its backdrop",
         [](UiWorld& t, RectTransform&, Button&) {
             RectTransform& alert = t.NewCanvas("Alert", 10);
             Backdrop(alert);
             // Made after the backdrop, so it is the later sibling and lies above it. It covers x
             // 800..1100 and y 400..500, with the tap at its centre.
             t.NewButton("AlertOk", alert, {800, 400, 300, 100});
         },
         {950, 450},
         "AlertOk"},
        {"a backdrop whose overlay is hidden",
         [](UiWorld& t, RectTransform&, Button&) {
             // Here the backdrop's own object is inactive and its canvas stays enabled; the next
             // case does the reverse, disabling the canvas over an active backdrop.
             Backdrop(t.NewCanvas("Alert", 10)).GetGameObject().SetActive(false);
         },
         {200, 200},
         "Under"},
        {"a backdrop on a disabled canvas",
         [](UiWorld& t, RectTransform&, Button&) {
             RectTransform& alert = t.NewCanvas("Alert", 10);
             Backdrop(alert);
             alert.GetGameObject().GetComponent<Canvas>()->SetEnabled(false);
         },
         {200, 200},
         "Under"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per case, so that canvases and journal entries from one case cannot affect
        // the next.
        UiWorld world;
        RectTransform& main = UiWorld::NewCanvas("Main");
        Button& under = world.NewButton("Under", main, {100, 100, 400, 400});
        c.setUp(world, main, under);
        world.Tap(c.tap);
        // When no handler is expected the list must have no entries at all; wrapping the blank
        // name would make a list of one entry, which does not equal an empty journal.
        const std::vector<std::string> expected =
            std::string(c.reached).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.reached};
        EXPECT_EQ(world.journal_.Take(), expected);
    }
}

TEST(EventSystemTaps, MasksAndScrollViewportsClipTapsAsTheyClipTheDrawing) {
    // Every case has a button "Beneath" over (0, 0, 800, 800) and builds a row "Row" over it; the row
    // reaches out of what clips it.
    struct Tap {
        glm::vec2 at;
        const char* reached;
    };
    struct Case {
        const char* name;
        std::function<void(UiWorld&, RectTransform& canvas)> setUp;
        std::vector<Tap> taps;
    };
    // A scroll list at (0, 100, 400, 200) whose content reaches 100 above it; the row lies at 250..350,
    // its upper half outside the view.
    auto list = [](UiWorld& t, RectTransform& canvas, bool viewportChild) {
        RectTransform& view = UiWorld::NewRect("List", canvas, {0, 100, 400, 200});
        auto& scroll = view.GetGameObject().AddComponent<ScrollRect>();
        RectTransform* parent = &view;
        if (viewportChild) {
            // The list's own rectangle is taller than its viewport: the viewport is what clips.
            view.SetSizeDelta({400, 400});
            // Covers y 100..300 on screen, while the enlarged list covers 100..500. The tap at y =
            // 325 is therefore inside the list but outside the viewport, and reaching "Beneath"
            // shows which of the two clips.
            RectTransform& viewport = UiWorld::NewRect("Viewport", view, {0, 0, 400, 200});
            scroll.viewport = &viewport;
            parent = &viewport;
        }
        RectTransform& content = UiWorld::NewRect("Content", *parent, {0, 0, 400, 300});
        scroll.content = &content;
        t.NewButton("Row", content, {0, 150, 400, 100});
    };
    // A Mask at (0, 100, 400, 200) with the same row.
    auto masked = [](UiWorld& t, RectTransform& canvas) -> Mask& {
        RectTransform& frame = UiWorld::NewRect("Frame", canvas, {0, 100, 400, 200});
        // The frame's image is kept from taking taps, so that the mask's clipping is what the case
        // measures.
        frame.GetGameObject().AddComponent<Image>().raycastTarget = false;
        Mask& mask = frame.GetGameObject().AddComponent<Mask>();
        t.NewButton("Row", frame, {0, 150, 400, 100});
        return mask;
    };
    const std::vector<Case> cases = {
        {"a scroll list's viewport",
         [&](UiWorld& t, RectTransform& canvas) { list(t, canvas, false); },
         {{{200, 275}, "Row"}, {{200, 325}, "Beneath"}, {{200, 50}, "Beneath"}}},
        {"a scroll list with a viewport of its own",
         [&](UiWorld& t, RectTransform& canvas) { list(t, canvas, true); },
         {{{200, 275}, "Row"}, {{200, 325}, "Beneath"}}},
        {"a mask",
         [&](UiWorld& t, RectTransform& canvas) { masked(t, canvas); },
         {{{200, 275}, "Row"}, {{200, 325}, "Beneath"}}},
        {"a mask that hides its own graphic still clips",
         [&](UiWorld& t, RectTransform& canvas) { masked(t, canvas).showMaskGraphic = false; },
         {{{200, 325}, "Beneath"}}},
        {"a disabled mask",
         [&](UiWorld& t, RectTransform& canvas) { masked(t, canvas).SetEnabled(false); },
         {{{200, 275}, "Row"}, {{200, 325}, "Row"}}},
        {"a mask disabled after a tap",
         [&](UiWorld& t, RectTransform& canvas) {
             Mask& mask = masked(t, canvas);
             // A tap with the mask still on comes first, and its journal entry is dropped.
             // Disabling the mask must then show at the very next tap, so clipping worked out for
             // the earlier tap may not be reused.
             t.Tap({200, 325});
             t.journal_.Take();
             mask.SetEnabled(false);
         },
         {{{200, 325}, "Row"}}},
        {"nested masks take the intersection",
         [](UiWorld& t, RectTransform& canvas) {
             // Outer: x 0..400, y 100..300; inner: x 200..600, y 0..400 on screen; both: x 200..400.
             RectTransform& outer = UiWorld::NewRect("Outer", canvas, {0, 100, 400, 200});
             outer.GetGameObject().AddComponent<Mask>();
             RectTransform& inner = UiWorld::NewRect("Inner", outer, {200, -100, 400, 400});
             inner.GetGameObject().AddComponent<Mask>();
             // The offset of -200 undoes the inner mask's shift, so the row covers x 0..800 and y
             // 0..400 on screen. The five taps all lie within that, so a tap that reaches
             // "Beneath" does so because of clipping and not because it missed the row.
             t.NewButton("Row", inner, {-200, 0, 800, 400});
         },
         {{{300, 200}, "Row"},
          {{100, 200}, "Beneath"},
          {{500, 200}, "Beneath"},
          {{300, 350}, "Beneath"},
          {{300, 50}, "Beneath"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UiWorld world;
        RectTransform& canvas = UiWorld::NewCanvas("Canvas");
        world.NewButton("Beneath", canvas, {0, 0, 800, 800});
        c.setUp(world, canvas);
        for (const Tap& tap : c.taps) {
            SCOPED_TRACE(::testing::Message() << tap.at.x << "," << tap.at.y);
            world.Tap(tap.at);
            // Comparing with a list of one entry also checks that the tap did not reach both
            // buttons. Taking the journal here leaves it empty for the next tap of the same world.
            EXPECT_EQ(world.journal_.Take(), std::vector<std::string>{tap.reached});
        }
    }
}

// Panel (0, 0, 1000, 1000) holds Inner (100, 100, 200, 200); Other (1200, 0, 200, 200) lies beside it.
// Each records its pointer notifications.
class PointerSequenceTest : public UiFixture {
protected:
    PointerSequenceTest() {
        RectTransform& canvas = NewCanvas("Canvas");
        panel = &Recorded("Panel", canvas, {0, 0, 1000, 1000});
        // A child of Panel, not a sibling, so a pointer over Inner counts as over Panel too.
        Recorded("Inner", *panel, {100, 100, 200, 200});
        Recorded("Other", canvas, {1200, 0, 200, 200});
    }
    // The image makes the rectangle something a pointer can hit, and the recorder writes entries
    // of the form "Name:Event" to the journal.
    RectTransform& Recorded(const std::string& name, RectTransform& parent, Rect r) {
        RectTransform& rt = NewRect(name, parent, r);
        rt.GetGameObject().AddComponent<Image>();
        rt.GetGameObject().AddComponent<PointerRecorder>(journal_);
        return rt;
    }
    RectTransform* panel = nullptr;
};

TEST_F(PointerSequenceTest, TheMouseEntersAndLeavesEachObjectOfTheChainOnce) {
    struct Move {
        glm::vec2 to;
        std::vector<std::string> expected;
    };
    // The moves are one continuous path, and what a move should report depends on where the one
    // before it ended. Leaving for Other reports the exits from the inside out, then the enter.
    // The last point is past Other's right edge at x = 1400.
    const std::vector<Move> moves = {
        {{50, 50}, {"Panel:Enter"}},
        {{150, 150}, {"Inner:Enter"}},  // still over Panel: no second enter
        {{160, 160}, {}},
        {{50, 50}, {"Inner:Exit"}},
        {{150, 150}, {"Inner:Enter"}},
        {{1250, 50}, {"Inner:Exit", "Panel:Exit", "Other:Enter"}},
        {{1500, 50}, {"Other:Exit"}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(::testing::Message() << m.to.x << "," << m.to.y);
        MouseTo(m.to);
        EXPECT_EQ(journal_.Take(), m.expected);
    }
}

TEST_F(PointerSequenceTest, PressAndReleaseClickAndADragPastTheThresholdDrags) {
    MouseTo({50, 50});
    // Drops the enter caused by moving onto Panel, so the next check sees the press alone.
    journal_.Take();
    MouseButton(true);
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"Panel:Down"}));
    MouseButton(false);
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"Panel:Up", "Panel:Click"}));

    MouseButton(true);
    journal_.Take();
    MouseTo({55, 50});  // 5 pixels: under the threshold of 10
    EXPECT_EQ(journal_.Take(), std::vector<std::string>{});
    // Distance is measured from the press at x = 50, so this is 20 pixels, past the threshold. The
    // drag begins and reports its first movement in the same frame.
    MouseTo({70, 50});
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"Panel:BeginDrag", "Panel:Drag"}));
    Step();  // not moved: no drag notification
    EXPECT_EQ(journal_.Take(), std::vector<std::string>{});
    MouseTo({250, 250});  // over Inner now, still Panel's drag
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"Inner:Enter", "Panel:Drag"}));
    // The release goes to Panel, which took the press, although the pointer is over Inner.
    MouseButton(false);  // released over Inner: no click anywhere
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"Panel:Up", "Panel:EndDrag"}));
}

TEST_F(PointerSequenceTest, ATouchEntersWhenItBeginsAndLeavesWhenItEnds) {
    // A touch has no hover before it begins, so its first frame reports the enters, innermost
    // first, and then the press. The press goes to Inner alone, while the enters go up to Panel as
    // well.
    TouchFrame(TouchPhase::Began, {150, 150});
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"Inner:Enter", "Panel:Enter", "Inner:Down"}));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0));
    TouchFrame(TouchPhase::Stationary, {150, 150});
    EXPECT_EQ(journal_.Take(), std::vector<std::string>{});
    // The click follows the release, and the exits come last because the pointer no longer exists
    // once the touch has ended.
    TouchFrame(TouchPhase::Ended, {150, 150});
    EXPECT_EQ(journal_.Take(),
              (std::vector<std::string>{"Inner:Up", "Inner:Click", "Inner:Exit", "Panel:Exit"}));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(0));

    // A cancelled touch releases without a click.
    TouchFrame(TouchPhase::Began, {1250, 50});
    journal_.Take();
    TouchFrame(TouchPhase::Canceled, {1250, 50});
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"Other:Up", "Other:Exit"}));
}

TEST_F(EventSystemTest, ADragOnAListEndsTheRowsPressWithoutAClick) {
    RectTransform& canvas = NewCanvas("Canvas");
    RectTransform& view = NewRect("View", canvas, {0, 0, 400, 400});
    view.GetGameObject().AddComponent<Image>();
    auto& list = view.GetGameObject().AddComponent<ScrollRect>();
    // The top edge is at -600 + 1000 = 400, level with the view's, which is scroll position 1. The
    // content can travel 1000 - 400 = 600.
    RectTransform& content = NewRect("Content", view, {0, -600, 400, 1000});  // top edge at the view's
    list.content = &content;
    std::vector<glm::vec2> positions;
    subs_ += list.onValueChanged.Subscribe([&](glm::vec2 p) { positions.push_back(p); });
    // Covers y 300..400 on screen at the start, so the touch at y = 350 presses the row before the
    // list takes over the drag.
    NewButton("Row", content, {0, 900, 400, 100});
    EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 1.0f);

    TouchFrame(TouchPhase::Began, {200, 350});
    TouchFrame(TouchPhase::Moved, {200, 380});
    TouchFrame(TouchPhase::Ended, {200, 380});
    EXPECT_EQ(journal_.Take(), std::vector<std::string>{});
    // The content follows the finger's 30 pixels, from -600 to -570, which makes the position 570
    // / 600 = 0.95. Lifting the finger where it already was adds no second change notification.
    EXPECT_EQ(content.anchoredPosition(), glm::vec2(0, -570));
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_FLOAT_EQ(positions[0].y, 0.95f);

    // Dragged past the end it stops with the content's bottom edge on the view's.
    TouchFrame(TouchPhase::Began, {200, 100});
    // A move of 900 from -570 would carry the content to 330; it is held at 0.
    TouchFrame(TouchPhase::Moved, {200, 1000});
    TouchFrame(TouchPhase::Ended, {200, 1000});
    EXPECT_EQ(content.anchoredPosition(), glm::vec2(0, 0));
    EXPECT_FLOAT_EQ(list.verticalNormalizedPosition(), 0.0f);

    // A tap without a move still clicks the row (now at 600..700, outside the view: no clipping here).
    list.SetVerticalNormalizedPosition(1.0f);
    // Position 1 has put the content back at y = -600, so the row covers 300..400 again and the
    // tap lands on it.
    Tap({200, 350});
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"Row"}));
}

// Reads what the UI answers during the per-frame update, as world code that ignores taps on the UI does.
class OverUiProbe : public Component {
public:
    // Gains one entry per frame, so its length also tells how many frames have run since the probe
    // was made.
    std::vector<bool> seen;

protected:
    void Update() override { seen.push_back(EventSystem::current()->IsPointerOverGameObject()); }
};

TEST_F(EventSystemTest, UpdatesSeeThisFramesPointerAndRayCastsListEveryTargetTopmostFirst) {
    RectTransform& canvas = NewCanvas("Canvas");
    NewRect("Back", canvas, {0, 0, 500, 500}).GetGameObject().AddComponent<Image>();
    NewRect("Front", canvas, {100, 100, 100, 100}).GetGameObject().AddComponent<Image>();
    // On top of both other images and covering the same point, yet absent from the hit list
    // because it is no target.
    NewRect("Glow", canvas, {0, 0, 500, 500}).GetGameObject().AddComponent<Image>().raycastTarget = false;
    auto& probe = GameObject::Create("World").AddComponent<OverUiProbe>();

    MouseTo({150, 150});
    MouseTo({1000, 1000});
    MouseTo({10, 10});
    // The three moves take one frame each: over Front, over nothing, over Back. Were the pointer
    // handled after the updates, the answers would lag a frame and the last would be false.
    EXPECT_EQ(probe.seen, (std::vector<bool>{true, false, true}));

    std::vector<std::string> names;
    for (const RaycastResult& hit : EventSystem::current()->RaycastAll({150, 150}))
        names.push_back(hit.gameObject->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Front", "Back"}));
    EXPECT_TRUE(EventSystem::current()->RaycastAll({1000, 1000}).empty());
    // A miss still returns a result, one whose object is null.
    EXPECT_FALSE(EventSystem::current()->Raycast({1000, 1000}).gameObject);
}

TEST_F(EventSystemTest, TapsFollowAWidgetThatMovesOrIsRestacked) {
    RectTransform& canvas = NewCanvas("Canvas");
    RectTransform& panel = NewRect("Panel", canvas, {0, 0, 500, 500});
    Button& ok = NewButton("Ok", panel, {0, 0, 100, 100});
    Button& other = NewButton("Other", canvas, {600, 0, 100, 100});
    Tap({50, 50});
    panel.SetAnchoredPosition({1000, 0});  // the parent moves: the button goes with it
    // Hits nothing now that the button has moved, so it adds no entry: seven taps, six names in
    // the final check.
    Tap({50, 50});
    Tap({1050, 50});
    ok.GetComponent<RectTransform>()->SetLocalScale({2, 2});
    // At double scale Ok covers x 1000..1200 and y 0..200; unscaled, it would end at 1100 and 100
    // and this tap would miss.
    Tap({1150, 150});
    other.GetComponent<RectTransform>()->SetParent(&panel);  // now above Ok, at 1600
    Tap({1650, 50});
    // Now covers x 1100..1200 and y 100..200, inside the scaled Ok. As the later sibling it takes
    // the tap until it is made the first.
    other.GetComponent<RectTransform>()->SetAnchoredPosition({100, 100});
    Tap({1150, 150});
    other.GetComponent<RectTransform>()->SetAsFirstSibling();
    Tap({1150, 150});
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"Ok", "Ok", "Ok", "Other", "Other", "Ok"}));
}

// A second click handler for the same object as a button, so that one click has two handlers to
// run.
class Throws : public Component, public IPointerClickHandler {
public:
    void OnPointerClick(PointerEventData&) override { throw std::runtime_error("boom"); }
};

TEST_F(EventSystemTest, AHandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    // Has to exist before the tap to catch the error logged during it.
    LogCapture log;
    RectTransform& canvas = NewCanvas("Canvas");
    Button& ok = NewButton("Ok", canvas, {0, 0, 100, 100});
    ok.GetGameObject().AddComponent<Throws>();
    Tap({50, 50});
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"Ok"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "on 'Ok': exception in OnPointerClick: boom"));
}

TEST_F(EventSystemTest, WithoutAnEnabledEventSystemTheUiTakesNoInput) {
    RectTransform& canvas = NewCanvas("Canvas");
    NewButton("Ok", canvas, {0, 0, 100, 100});
    EventSystem::current()->SetEnabled(false);
    Tap({50, 50});
    EXPECT_EQ(journal_.Take(), std::vector<std::string>{});
    // Found by type, so that switching it back on does not depend on what current() returns while
    // the system is disabled.
    FindObjectOfType<EventSystem>()->SetEnabled(true);
    Tap({50, 50});
    // A single entry: the tap made while the system was disabled is lost, not kept and delivered
    // later.
    EXPECT_EQ(journal_.Take(), (std::vector<std::string>{"Ok"}));
}

}  // namespace
}  // namespace UiTest
