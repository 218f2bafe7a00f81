/*
 * Checks the arithmetic that turns anchors, pivot, anchored position and size delta into screen
 * rectangles in pixels, with the origin at the bottom left and y growing upwards. Each test builds
 * a small tree under a canvas, sets properties and compares the result with numbers worked out by
 * hand. Several tests read a rectangle, change a parent, the scaler or the screen and read it
 * again, so the order of reads and changes is part of what they check. The later tests cover
 * camera canvases, canvas groups and the setters that work backwards from a wanted size or screen
 * point.
 */
#include "platform/ui/RectTransform.h"

#include <limits>
#include <string>
#include <vector>

#include "tests/support/UiFixture.h"

namespace UiTest {
namespace {

class RectTransformTest : public UiFixture {};

// These checks do not stop at the first failure, so one run shows each side that is off.
// EXPECT_FLOAT_EQ allows four units in the last place, enough for rounding but not for a visible
// shift. Failures are reported here and not at the caller, which is why the loops below name their
// case with SCOPED_TRACE.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// On each axis the size is the anchor span plus the size delta. The pivot lands at its own
// fraction of the way between the anchors, plus the anchored position, and the corner lies that
// fraction of the size before it. For "centred, moved" x is 960 + 100 - 0.5 * 200 = 960 and y is
// 540 - 40 - 50 = 450.
TEST_F(RectTransformTest, AnchorsPivotsAndSizesGiveExactScreenRectangles) {
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect expected;  // on a 1920 x 1080 screen at scale 1
    };
    // Where the anchors coincide the size delta is the size itself; where they are apart it is
    // added to the span. "stretched, inset 10" is 1920 - 20 = 1900 wide, which leaves 10 on either
    // side of a central pivot. "stretched across the top 80" mixes both: the full 1920 across, and
    // y at 1080 - 80 = 1000.
    const std::vector<Case> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        {"centred, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, -40},
         {200, 100},
         {960, 450, 200, 100}},
        {"bottom-left corner, pivot there", {0, 0}, {0, 0}, {0, 0}, {62, 0}, {300, 300}, {62, 0, 300, 300}},
        {"bottom-right corner, pivot centre",
         {1, 0},
         {1, 0},
         {0.5f, 0.5f},
         {-114, 109},
         {100, 100},
         {1756, 59, 100, 100}},
        {"top-left corner, pivot top left", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 20}, {10, 1050, 50, 20}},
        {"stretched, inset 10", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1900, 1060}},
        {"stretched across the top 80", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 1000, 1920, 80}},
        {"left half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 960, 1080}},
    };
    RectTransform& canvas = NewCanvas("Canvas");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& rt = RectTransform::Create(c.name, &canvas);
        rt.SetAnchors(c.anchorMin, c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetAnchoredPosition(c.position);
        rt.SetSizeDelta(c.sizeDelta);
        ExpectRect(rt.ScreenRect(), c.expected);
    }
}

TEST_F(RectTransformTest, ChildrenResolveInsideTheirParentAndItsScale) {
    RectTransform& canvas = NewCanvas("Canvas");
    RectTransform& panel = NewRect("Panel", canvas, {100, 100, 400, 200});
    RectTransform& child = RectTransform::Create("Child", &panel);
    // The child hangs by its top middle from the middle of the panel's top edge: x = 100 + 200 -
    // 50 = 250 and y = 100 + 200 - 50 = 250.
    child.SetAnchors({0.5f, 1}, {0.5f, 1});
    child.SetPivot({0.5f, 1});
    child.SetSizeDelta({100, 50});
    ExpectRect(child.ScreenRect(), {250, 250, 100, 50});

    // Doubling the panel about its pivot (its bottom-left corner) doubles everything below it.
    panel.SetLocalScale({2, 2});
    ExpectRect(panel.ScreenRect(), {100, 100, 800, 400});
    // The corner was (150, 150) away from the panel's pivot; doubled, it lands on 100 + 300 = 400
    // on both axes.
    ExpectRect(child.ScreenRect(), {400, 400, 200, 100});
    EXPECT_EQ(child.UnitsToPixels(), glm::vec2(2, 2));
    // Measured from the child's own pivot in its own units, so the parent's scale does not show:
    // -0.5 * 100 and -1 * 50.
    ExpectRect(child.rect(), {-50, -50, 100, 50});

    // Scaled to nothing: no area, and nothing divides by zero below it.
    panel.SetLocalScale({0, 0});
    // Everything collapses onto the panel's pivot at (100, 100). With no scale to divide by,
    // ScreenToLocal answers zero, and even that one point counts as outside, because a rectangle
    // without area has nothing between its edges.
    ExpectRect(child.ScreenRect(), {100, 100, 0, 0});
    EXPECT_EQ(child.ScreenToLocal({500, 500}), glm::vec2(0, 0));
    EXPECT_FALSE(child.ContainsScreenPoint({100, 100}));
}

TEST_F(RectTransformTest, ScreenAndLocalPointsMapBothWays) {
    RectTransform& canvas = NewCanvas("Canvas");
    canvas.GetGameObject().AddComponent<CanvasScaler>().SetScaleFactor(2);
    RectTransform& rt = RectTransform::Create("Ring", &canvas);
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetAnchoredPosition({100, 100});  // pivot (0.5, 0.5) at (200, 200) pixels
    rt.SetSizeDelta({50, 50});
    EXPECT_EQ(rt.ScreenToLocal({200, 200}), glm::vec2(0, 0));
    // (50, -50) pixels from the pivot, divided by the scale of 2.
    EXPECT_EQ(rt.ScreenToLocal({250, 150}), glm::vec2(25, -25));
    EXPECT_EQ(rt.LocalToScreen({25, -25}), glm::vec2(250, 150));
    ExpectRect(rt.ScreenRect(), {150, 150, 100, 100});
    // Edges: left and bottom inside, right and top outside.
    EXPECT_TRUE(rt.ContainsScreenPoint({150, 150}));
    // 150 + 100 = 250 is the first x outside, so two rectangles side by side do not both claim
    // their shared edge.
    EXPECT_FALSE(rt.ContainsScreenPoint({250, 200}));
    EXPECT_FALSE(rt.ContainsScreenPoint({200, 250}));
}

TEST_F(RectTransformTest, TheScalerAtTwoScreenSizes) {
    struct Case {
        const char* name;
        ScaleMode mode;
        ScreenMatchMode match;
        float matchWidthOrHeight;
        glm::ivec2 screen;
        float scale;
        Rect button;  // a 200 x 100 button 20 units from the bottom-right corner
    };
    // At scale s on a screen W wide the button's x is W - 20s - 200s, so "width, wide screen"
    // gives 3840 - 40 - 400 = 3400. Half way between a width ratio of 7680 / 1920 = 4 and a height
    // ratio of 1 lies 2, the geometric mean, not the average 2.5. On the tall screen the ratios
    // are 1 and 2: Expand takes the smaller, Shrink the larger.
    const std::vector<Case> cases = {
        {"constant, full HD",
         ScaleMode::ConstantPixelSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         {1920, 1080},
         1,
         {1700, 20, 200, 100}},
        {"constant, small",
         ScaleMode::ConstantPixelSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         {960, 540},
         1,
         {740, 20, 200, 100}},
        {"width, at reference",
         ScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         {1920, 1080},
         1,
         {1700, 20, 200, 100}},
        {"width, half",
         ScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         {960, 540},
         0.5f,
         {850, 10, 100, 50}},
        {"width, wide screen",
         ScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0,
         {3840, 1080},
         2,
         {3400, 40, 400, 200}},
        {"height, wide screen",
         ScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         1,
         {3840, 1080},
         1,
         {3620, 20, 200, 100}},
        {"half way, four times as wide",
         ScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::MatchWidthOrHeight,
         0.5f,
         {7680, 1080},
         2,
         {7240, 40, 400, 200}},
        {"expand, tall screen",
         ScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::Expand,
         0,
         {1920, 2160},
         1,
         {1700, 20, 200, 100}},
        {"shrink, tall screen",
         ScaleMode::ScaleWithScreenSize,
         ScreenMatchMode::Shrink,
         0,
         {1920, 2160},
         2,
         {1480, 40, 400, 200}},
    };
    RectTransform& canvas = NewCanvas("Canvas");
    auto& scaler = canvas.GetGameObject().AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({1920, 1080});
    RectTransform& button = RectTransform::Create("Button", &canvas);
    button.SetAnchors({1, 0}, {1, 0});
    button.SetPivot({1, 0});
    button.SetAnchoredPosition({-20, 20});
    button.SetSizeDelta({200, 100});
    // One canvas, scaler and button serve all the cases, so each round must write every setting
    // anew. Neighbouring rows expect different button rectangles, so one left over from the round
    // before is noticed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scaler.SetUiScaleMode(c.mode);
        scaler.SetScreenMatchMode(c.match);
        scaler.SetMatchWidthOrHeight(c.matchWidthOrHeight);
        Camera::SetScreenSize(c.screen);
        EXPECT_FLOAT_EQ(canvas.GetGameObject().GetComponent<Canvas>()->scaleFactor(), c.scale);
        ExpectRect(canvas.ScreenRect(),
                   {0, 0, static_cast<float>(c.screen.x), static_cast<float>(c.screen.y)});
        ExpectRect(button.ScreenRect(), c.button);
    }
}

TEST_F(RectTransformTest, CachedRectanglesFollowEveryChange) {
    RectTransform& canvas = NewCanvas("Canvas");
    RectTransform& a = NewRect("A", canvas, {100, 100, 400, 400});
    RectTransform& b = NewRect("B", canvas, {1000, 500, 400, 400});
    RectTransform& child = NewRect("Child", a, {10, 10, 50, 50});
    // This first read matters: it gives a cached rectangle a value that the changes below must
    // then replace.
    ExpectRect(child.ScreenRect(), {110, 110, 50, 50});

    a.SetAnchoredPosition({200, 100});  // a parent moves
    ExpectRect(child.ScreenRect(), {210, 110, 50, 50});
    child.SetParent(&b);  // re-parented, keeping its local values
    ExpectRect(child.ScreenRect(), {1010, 510, 50, 50});
    Camera::SetScreenSize({960, 540});  // the screen: anchors at the top right move
    RectTransform& corner = RectTransform::Create("Corner", &canvas);
    corner.SetAnchors({1, 1}, {1, 1});
    // Without a size the rectangle is just its anchor point, so the screen size alone decides
    // where it is.
    corner.SetSizeDelta({0, 0});
    ExpectRect(corner.ScreenRect(), {960, 540, 0, 0});
    Camera::SetScreenSize({1920, 1080});
    ExpectRect(corner.ScreenRect(), {1920, 1080, 0, 0});
}

TEST_F(RectTransformTest, AChangeReachesEveryRectangleBelowAndNoneBeside) {
    RectTransform& canvas = NewCanvas("Canvas");
    RectTransform& a = NewRect("A", canvas, {0, 0, 800, 800});
    RectTransform& b = NewRect("B", a, {100, 100, 400, 400});
    RectTransform& c = NewRect("C", b, {10, 10, 100, 100});
    RectTransform& d = NewRect("D", c, {1, 1, 10, 10});
    RectTransform& beside = NewRect("Beside", canvas, {900, 0, 10, 10});
    ExpectRect(d.ScreenRect(), {111, 111, 10, 10});
    ExpectRect(beside.ScreenRect(), {900, 0, 10, 10});

    // Only the middle was read after the first change; the deepest one still follows the second.
    a.SetAnchoredPosition({5, 0});
    ExpectRect(b.ScreenRect(), {105, 100, 400, 400});
    a.SetAnchoredPosition({7, 0});
    // 7 + 100 + 10 + 1 = 118. B was read between the two moves while C and D were not, so the
    // second move meets both fresh and stale rectangles on its way down.
    ExpectRect(d.ScreenRect(), {118, 111, 10, 10});
    c.SetAnchoredPosition({20, 10});
    ExpectRect(d.ScreenRect(), {128, 111, 10, 10});
    ExpectRect(b.ScreenRect(), {107, 100, 400, 400});
    ExpectRect(beside.ScreenRect(), {900, 0, 10, 10});

    // A change of scale on the canvas reaches everything.
    canvas.GetGameObject().AddComponent<CanvasScaler>().SetScaleFactor(2);
    // Offsets and sizes all double: 2 * 128, 2 * 111, and 2 * 900 for the one beside.
    ExpectRect(d.ScreenRect(), {256, 222, 20, 20});
    ExpectRect(beside.ScreenRect(), {1800, 0, 20, 20});
}

TEST_F(RectTransformTest, ACameraCanvasCoversItsCamerasViewport) {
    auto& camera = GameObject::Create("Camera").AddComponent<Camera>();
    camera.rect = {0.5f, 0, 0.5f, 1};  // the right half
    RectTransform& canvas = NewCanvas("Canvas");
    auto* c = canvas.GetGameObject().GetComponent<Canvas>();
    c->SetRenderMode(RenderMode::ScreenSpaceCamera);
    c->SetWorldCamera(&camera);
    RectTransform& corner = RectTransform::Create("Corner", &canvas);
    corner.SetAnchors({0, 0}, {0, 0});
    corner.SetPivot({0, 0});
    corner.SetSizeDelta({10, 10});
    // 0.5 * 1920 = 960 is both the left edge and the width. A child anchored at (0, 0) then starts
    // at the viewport's corner, not at the screen's.
    ExpectRect(canvas.ScreenRect(), {960, 0, 960, 1080});
    ExpectRect(corner.ScreenRect(), {960, 0, 10, 10});
    c->SetWorldCamera(nullptr);  // no camera: the whole screen
    ExpectRect(corner.ScreenRect(), {0, 0, 10, 10});
}

TEST_F(RectTransformTest, CanvasGroupsCombineUpTheirParentsUntilOneIgnoresThem) {
    RectTransform& canvas = NewCanvas("Canvas");
    RectTransform& outer = RectTransform::Create("Outer", &canvas);
    RectTransform& inner = RectTransform::Create("Inner", &outer);
    RectTransform& leaf = RectTransform::Create("Leaf", &inner);
    auto& outerGroup = outer.GetGameObject().AddComponent<CanvasGroup>();
    auto& innerGroup = inner.GetGameObject().AddComponent<CanvasGroup>();
    outerGroup.alpha = 0.5f;
    innerGroup.alpha = 0.5f;
    outerGroup.interactable = false;
    GameObject& go = leaf.GetGameObject();
    // Alphas multiply, 0.5 * 0.5, while a single group that says no is enough to stop interaction.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(go), 0.25f);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(go));
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(go));
    // The inner group still applies its own 0.5, but the walk up ends there, so the outer group no
    // longer counts.
    innerGroup.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(go), 0.5f);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(go));
    innerGroup.SetEnabled(false);  // a disabled group says nothing
    // This 0.5 is now the outer group's, since the disabled group's ignoreParentGroups is void as
    // well. The number is the same as before, so it is the interaction check that tells the two
    // situations apart.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(go), 0.5f);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(go));
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsKeepsTheAnchors) {
    RectTransform& canvas = NewCanvas("Canvas");
    RectTransform& bar = RectTransform::Create("Bar", &canvas);
    bar.SetAnchors({0, 0}, {0.5f, 0});
    // The anchors span half the screen, 960 units, so a width of 1000 needs a size delta of 40.
    // Vertically they coincide and the delta is the height itself.
    bar.SetSizeWithCurrentAnchors(Axis::Horizontal, 1000);
    bar.SetSizeWithCurrentAnchors(Axis::Vertical, 30);
    EXPECT_EQ(bar.sizeDelta(), glm::vec2(40, 30));
    EXPECT_FLOAT_EQ(bar.rect().width, 1000);
}

TEST_F(RectTransformTest, SetScreenPositionPutsThePivotOnThePoint) {
    struct Case {
        const char* name;
        glm::vec2 parentScale, pivot, point;
        glm::vec2 expectedPivot;  // on the screen, after the move
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In "scaled parent" the point is (400, 50) pixels from the parent's corner, which is (200,
    // 100) in the parent's units. On a flat axis no local value reaches the point, so y stays at
    // the parent's 100 while x moves. One NaN cancels the whole move: y = 10 was usable, yet both
    // coordinates stay at 100 + 50 = 150.
    const std::vector<Case> cases = {
        {"unscaled parent", {1, 1}, {0.5f, 0.5f}, {300, 700}, {300, 700}},
        {"scaled parent", {2, 0.5f}, {0, 0}, {500, 150}, {500, 150}},
        {"off the screen", {1, 1}, {1, 1}, {-40, 2000}, {-40, 2000}},
        {"parent squashed flat on y: that axis stays", {1, 0}, {0.5f, 0.5f}, {300, 700}, {300, 100}},
        {"not a number moves nothing", {1, 1}, {0.5f, 0.5f}, {nan, 10}, {150, 150}},
    };
    RectTransform& canvas = NewCanvas("Canvas");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& parent = NewRect(std::string(c.name) + " parent", canvas, {100, 100, 400, 400});
        parent.SetLocalScale(c.parentScale);
        RectTransform& rt = NewRect(c.name, parent, {0, 0, 100, 100});
        rt.SetPivot(c.pivot);
        // The NaN case needs a start away from the parent's corner to show that nothing moved. The
        // anchored position places the pivot, so the start is (150, 150) on the screen whatever
        // the pivot is.
        if (c.parentScale == glm::vec2(1, 1))
            rt.SetAnchoredPosition({50, 50});
        rt.SetScreenPosition(c.point);
        const glm::vec2 got = rt.LocalToScreen({0, 0});
        EXPECT_NEAR(got.x, c.expectedPivot.x, 1e-3f);
        EXPECT_NEAR(got.y, c.expectedPivot.y, 1e-3f);
    }
}

}  // namespace
}  // namespace UiTest
