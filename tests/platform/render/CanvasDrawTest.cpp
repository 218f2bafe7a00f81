// What a canvas draws: rectangles where the layout puts them, text inside its rectangle, masks and
// scroll views clipping, canvas-group alpha, the order of canvases, filled images.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/content/ImageDecoder.h"
#include "platform/engine/Log.h"
#include "tests/platform/render/RenderFixture.h"

namespace RenderTest {
namespace {

constexpr glm::u8vec4 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kBlack{0, 0, 0, 255};

// Tests the pixel's centre, hence the added 0.5. A positive margin shrinks the rectangle and a
// negative one grows it: for x from 180 to 260, margin 1 accepts columns 181 to 258 and margin -1
// accepts 179 to 260.
bool Inside(const Rect& r, int x, int y, float margin) {
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    return px > r.x + margin && px < r.x + r.width - margin && py > r.y + margin &&
           py < r.y + r.height - margin;
}

// A missing or unreadable file records a test failure and gives an empty picture, since ASSERT
// cannot be used in a function that returns a value. The caller must check the size before it
// reads pixels.
Picture ReadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::string error;
    auto sprite = ImageDecoder::Decode(bytes, path, error);
    EXPECT_TRUE(sprite) << error;
    return {sprite ? *sprite : Sprite{}};
}

class CanvasDrawTest : public RenderFixture {};

TEST_F(CanvasDrawTest, TheScreenshotShowsTheRectangleTheTextAndNothingOfAMaskedChild) {
    RectTransform& canvas = NewCanvas("Canvas");
    // Anchored to the top right with the pivot at the centre: the layout, not the fixture, places it.
    RectTransform& red = RectTransform::Create("Red", &canvas);
    red.SetAnchors({1, 1}, {1, 1});
    red.SetAnchoredPosition({-100, -60});
    red.SetSizeDelta({80, 50});
    red.GetGameObject().AddComponent<Image>().color = Red;
    // The anchor is the corner (320, 240). The offset puts the centre at (220, 180), and half the
    // size taken off gives the bottom-left corner (180, 155).
    const Rect redRect{320 - 100 - 40, 240 - 60 - 25, 80, 50};
    ASSERT_EQ(red.ScreenRect(), redRect);

    const Rect textRect{10, 20, 150, 60};
    Text& text = NewRect("Label", canvas, textRect).GetGameObject().AddComponent<Text>();
    text.fontSize = 24;
    text.SetText("Hello <color=#ffff00>there</color>");

    RectTransform& frame = NewRect("Frame", canvas, {200, 20, 50, 50});
    frame.GetGameObject().AddComponent<Image>().color = Blue;
    // The blue image gives the mask its graphic but must stay invisible itself, while the mask
    // still clips its child.
    frame.GetGameObject().AddComponent<Mask>().showMaskGraphic = false;
    NewImage("Outside", frame, {60, 0, 40, 40}, Green);  // lies right of its mask: clipped away

    Step();
    const std::string path = (std::filesystem::path(::testing::TempDir()) / "hl-render-shot.png").string();
    std::string error;
    ASSERT_TRUE(renderer_->Screenshot(path, error)) << error;
    const Picture shot = ReadPng(path);
    // Deleted before the pixel checks, since a failing ASSERT there leaves the test at once.
    std::filesystem::remove(path);
    ASSERT_EQ(shot.pixels.Size, kScreen);

    int textPixels = 0, yellowPixels = 0;
    for (int y = 0; y < kScreen.y; ++y) {
        for (int x = 0; x < kScreen.x; ++x) {
            const glm::u8vec4 c = shot.At(x, y);
            if (Inside(redRect, x, y, 1.0f)) {
                // ASSERT rather than EXPECT in this loop: the first bad pixel ends the test, where
                // a wrong picture could otherwise report up to 76,800 failures.
                ASSERT_TRUE(shot.IsColor(x, y, kRed)) << x << "," << y;
            }
            // Grown by one pixel, while the check above uses a rectangle shrunk by one. The ring
            // between them may be red or not, so rounding at the edges does not matter.
            const bool nearRed = Inside(redRect, x, y, -1.0f);
            ASSERT_TRUE(nearRed || !shot.IsColor(x, y, kRed, 40))
                << "red outside its rectangle at " << x << "," << y;
            // Strong green with little red can only come from the masked child: the yellow text
            // has as much red as green. The blue check below works the same way for the mask's own
            // graphic.
            ASSERT_FALSE(c.g > 100 && c.r < 100) << "the masked child shows at " << x << "," << y;
            ASSERT_FALSE(c.b > 100 && c.r < 100) << "the mask's hidden graphic shows at " << x << "," << y;
            const bool lit = c.r > 60 || c.g > 60 || c.b > 60;
            if (lit && !nearRed) {
                ASSERT_TRUE(Inside(textRect, x, y, -1.0f))
                    << "text outside its rectangle at " << x << "," << y;
                ++textPixels;
                // Little blue is what tells the yellow run from lighter text, so the tag must have
                // been applied and not merely stripped.
                yellowPixels += c.r > 200 && c.g > 200 && c.b < 80;
            }
        }
    }
    EXPECT_GT(textPixels, 100);
    EXPECT_GT(yellowPixels, 20) << "the colour run is not drawn in its colour";
}

TEST_F(CanvasDrawTest, MasksAndScrollViewportsClipWhatLiesBelowThem) {
    struct Case {
        const char* name;
        bool scrollList;  // a scroll list's viewport clips instead of a Mask
    };
    for (const Case& c : {Case{"Mask", false}, Case{"ScrollRect", true}}) {
        SCOPED_TRACE(c.name);
        RenderWorld world;
        RectTransform& canvas = world.NewCanvas("Canvas");
        // Covers pixels 100 to 159 in both directions. The points checked below lie at least one
        // pixel inside or outside that square, which keeps them off its edges.
        RectTransform& view = world.NewRect("View", canvas, {100, 100, 60, 60});
        if (c.scrollList) {
            RectTransform& viewport = world.NewRect("Viewport", view, {0, 0, 60, 60});
            // The content spans y 0 to 200 on screen and is as wide as the viewport, so here it is
            // the points above and below, (130, 161) and (130, 98), that show the clipping.
            RectTransform& content = world.NewRect("Content", viewport, {0, -100, 60, 200});
            world.NewImage("Row", content, {0, 0, 60, 200}, Green);
            auto& list = view.GetGameObject().AddComponent<ScrollRect>();
            list.viewport = &viewport;
            list.content = &content;
        } else {
            // No Image stands beside this mask, unlike the one in the screenshot test: the
            // rectangle alone has to clip.
            view.GetGameObject().AddComponent<Mask>();
            // Spans 60 to 200 on screen in both directions, so without the mask the five outside
            // points would be green.
            world.NewImage("Row", view, {-40, -40, 140, 140}, Green);
        }
        const Picture p = world.Frame();
        EXPECT_TRUE(p.IsColor(130, 130, kGreen));
        EXPECT_TRUE(p.IsColor(101, 101, kGreen));
        EXPECT_TRUE(p.IsColor(158, 158, kGreen));
        for (glm::ivec2 outside : {glm::ivec2{98, 130}, {130, 98}, {161, 130}, {130, 161}, {70, 70}})
            EXPECT_TRUE(p.IsColor(outside.x, outside.y, kBlack)) << outside.x << "," << outside.y;
    }
}

TEST_F(CanvasDrawTest, CanvasGroupAlphaMultipliesDownTheTree) {
    struct Case {
        float outer, inner;
        bool innerIgnoresParents;
        int red;  // over the black background
    };
    // The expected red is 255 times the product of the alphas that apply: 0.5 x 0.5 gives 63.75,
    // so 64. When the inner group ignores its parents only its own 0.5 counts, giving 127.5, so
    // 128.
    for (const Case& c : {Case{0.5f, 1.0f, false, 128}, Case{0.5f, 0.5f, false, 64},
                          Case{0.5f, 0.5f, true, 128}, Case{1.0f, 0.0f, false, 0}}) {
        SCOPED_TRACE(testing::Message()
                     << c.outer << " x " << c.inner << (c.innerIgnoresParents ? " ignoring" : ""));
        RenderWorld world;
        RectTransform& canvas = world.NewCanvas("Canvas");
        RectTransform& panel = world.NewRect("Panel", canvas, {0, 0, 320, 240});
        panel.GetGameObject().AddComponent<CanvasGroup>().alpha = c.outer;
        RectTransform& inner = world.NewRect("Inner", panel, {0, 0, 320, 240});
        auto& group = inner.GetGameObject().AddComponent<CanvasGroup>();
        group.alpha = c.inner;
        group.ignoreParentGroups = c.innerIgnoresParents;
        world.NewImage("Red", inner, {50, 50, 100, 100}, Red);
        // The tolerance of 2 leaves room for rounding when the alphas are multiplied and blended.
        EXPECT_TRUE(world.Frame().IsColor(100, 100, {c.red, 0, 0, 255}, 2));
    }
}

TEST_F(CanvasDrawTest, SortOrderDecidesWhichCanvasIsOnTop) {
    struct Case {
        const char* name;
        int redOrder, blueOrder;
        bool blueIsCameraCanvas;
        glm::u8vec4 top;
    };
    for (const Case& c :
         {Case{"higher order on top", 2, 1, false, kRed}, Case{"lower order below", 1, 2, false, kBlue},
          Case{"equal: the later canvas", 0, 0, false, kBlue},
          Case{"overlays above camera canvases", 0, 5, true, kRed}}) {
        SCOPED_TRACE(c.name);
        RenderWorld world;
        // Red is made first in each case, so with equal orders it is blue, the later one, that
        // must win.
        RectTransform& red = world.NewCanvas("RedCanvas", c.redOrder);
        world.NewImage("Red", red, {0, 0, 200, 200}, Red);
        RectTransform& blue = world.NewCanvas("BlueCanvas", c.blueOrder);
        if (c.blueIsCameraCanvas)
            blue.GetGameObject().GetComponent<Canvas>()->SetRenderMode(RenderMode::ScreenSpaceCamera);
        world.NewImage("Blue", blue, {100, 100, 200, 100}, Blue);
        const Picture p = world.Frame();
        EXPECT_TRUE(p.IsColor(150, 150, c.top));
        // Points that only one canvas covers: the canvas that loses the overlap must still be
        // drawn elsewhere.
        EXPECT_TRUE(p.IsColor(50, 50, kRed));
        EXPECT_TRUE(p.IsColor(250, 150, kBlue));
    }
}

TEST_F(CanvasDrawTest, TheCanvasDrawnOnTopIsTheOneThatTakesTheTap) {
    // A red button (0, 0, 200, 200) and a blue one (100, 100, 200, 100), each on a canvas of its own;
    // at (150, 150) they overlap.
    enum class Mode { Overlay, OnCamera, CameraDisabled };
    // The defaults let a case name only what matters: {5} is an overlay of order 5, while {9,
    // Mode::OnCamera, 3} is a canvas of order 9 on a camera of depth 3.
    struct Side {
        int order;
        Mode mode = Mode::Overlay;
        int depth = 0;  // of its camera
    };
    struct Case {
        const char* name;
        Side red, blue;
        const char* top;
    };
    // The orders are often set against the expected result. In the fourth case blue has order 9
    // against red's 0, yet red wins because its camera has depth 1 against 0.
    const std::vector<Case> cases = {
        {"the higher sort order, made first", {5}, {1}, "Red"},
        {"equal orders: the later canvas", {0}, {0}, "Blue"},
        {"an overlay above a camera canvas of higher order", {0}, {9, Mode::OnCamera}, "Red"},
        {"the later camera, whatever the orders", {0, Mode::OnCamera, 1}, {9, Mode::OnCamera, 0}, "Red"},
        {"the later camera, made first", {0, Mode::OnCamera, -1}, {0, Mode::OnCamera, 0}, "Blue"},
        {"a canvas whose camera does not draw lies above the drawn cameras",
         {0, Mode::CameraDisabled},
         {9, Mode::OnCamera, 3},
         "Red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderWorld world;
        auto side = [&](const std::string& name, const Side& s, Rect r, Color color) {
            RectTransform& root = world.NewCanvas(name + "Canvas", s.order);
            if (s.mode != Mode::Overlay) {
                Camera& camera = GameObject::Create(name + "Camera").AddComponent<Camera>();
                camera.depth = s.depth;
                // For CameraDisabled the camera exists and stays assigned to the canvas, but is
                // switched off. That is a different state from a canvas with no camera set.
                camera.SetEnabled(s.mode == Mode::OnCamera);
                Canvas& canvas = *root.GetGameObject().GetComponent<Canvas>();
                canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
                canvas.SetWorldCamera(&camera);
            }
            world.NewButton(name, root, r).GetComponent<Image>()->color = color;
        };
        side("Red", c.red, {0, 0, 200, 200}, Red);
        side("Blue", c.blue, {100, 100, 200, 100}, Blue);
        const Picture p = world.Frame();
        EXPECT_TRUE(p.IsColor(150, 150, std::string(c.top) == "Red" ? kRed : kBlue));
        // The centre of the very pixel whose colour was just checked, so drawing order and tap
        // order are compared at one point.
        world.Tap({150.5f, 150.5f});
        // Exactly one entry: the button underneath must not get the tap as well. Taking the
        // journal also empties it, so the next check sees only the two later taps.
        EXPECT_EQ(world.journal_.Take(), std::vector<std::string>{c.top});
        // Where they do not overlap, each takes its own tap.
        world.Tap({50, 50});
        world.Tap({250, 150});
        EXPECT_EQ(world.journal_.Take(), (std::vector<std::string>{"Red", "Blue"}));
    }
}

TEST_F(CanvasDrawTest, FilledImagesShowTheirAmountFromTheirOrigin) {
    using M = Image::FillMethod;
    struct Case {
        const char* name;
        M method;
        int origin;
        bool clockwise;
        float amount;
        glm::ivec2 filled, empty;  // points relative to the image's bottom-left corner (100 x 100)
    };
    // What an origin number means depends on the method: 1 is the right for horizontal and the top
    // for vertical, and 2 is the top for radial 360. With 0.3 of 100 pixels filled from the left,
    // x 20 is red and x 40 is not. Half of a clockwise radial 90 from the bottom left starts at
    // the left edge and stops at the diagonal, so (20, 80) is filled and (80, 20) is empty.
    const Case cases[] = {
        {"horizontal from the left", M::Horizontal, 0, true, 0.3f, {20, 50}, {40, 50}},
        {"horizontal from the right", M::Horizontal, 1, true, 0.3f, {80, 50}, {60, 50}},
        {"vertical from the bottom", M::Vertical, 0, true, 0.3f, {50, 20}, {50, 40}},
        {"vertical from the top", M::Vertical, 1, true, 0.3f, {50, 80}, {50, 60}},
        {"radial 360 from the top, clockwise", M::Radial360, 2, true, 0.25f, {75, 75}, {25, 75}},
        {"radial 360 from the top, counter-clockwise", M::Radial360, 2, false, 0.25f, {25, 75}, {75, 75}},
        {"radial 360 from the bottom, three quarters", M::Radial360, 0, true, 0.75f, {25, 25}, {75, 25}},
        {"radial 90 from the bottom left, clockwise", M::Radial90, 0, true, 0.5f, {20, 80}, {80, 20}},
        {"radial 180 from the bottom, clockwise", M::Radial180, 0, true, 0.5f, {20, 40}, {80, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderWorld world;
        Image& image = world.NewImage("Fill", world.NewCanvas("Canvas"), {100, 50, 100, 100}, Red);
        image.type = Image::Type::Filled;
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.SetFillAmount(c.amount);
        const Picture p = world.Frame();
        // The image's corner is at (100, 50), which turns the relative points into screen pixels.
        EXPECT_TRUE(p.IsColor(100 + c.filled.x, 50 + c.filled.y, kRed));
        EXPECT_TRUE(p.IsColor(100 + c.empty.x, 50 + c.empty.y, kBlack));
    }
}

TEST_F(CanvasDrawTest, SpritesAreDrawnTintedAndTheirTexturesGoWithTheSprite) {
    auto sprite = std::make_shared<Sprite>();
    sprite->Size = {2, 1};
    // Four bytes a pixel. Stretched over 200 x 100, each pixel covers a half of the image. The
    // tint multiplies channel by channel: white by red stays red, green by red leaves black.
    sprite->Pixels = {255, 255, 255, 255, 0, 255, 0, 255};  // white, then green
    Image& image = NewImage("Icon", NewCanvas("Canvas"), {0, 0, 200, 100}, {1, 0, 0, 1});
    image.sprite = sprite;
    sprite.reset();  // the image holds the only reference, as after a content handle's release
    const Picture p = Frame();
    EXPECT_TRUE(p.IsColor(50, 50, kRed)) << "white tinted red";
    EXPECT_TRUE(p.IsColor(150, 50, kBlack)) << "green tinted red";
    EXPECT_EQ(renderer_->SpriteTextureCount(), 1u);
    Frame();
    EXPECT_EQ(renderer_->SpriteTextureCount(), 1u) << "made once, not every frame";
    // Drops the last reference to the sprite. The texture count is read only after another frame
    // has run, and by then the texture must be gone.
    image.sprite.reset();
    Frame();
    EXPECT_EQ(renderer_->SpriteTextureCount(), 0u);
}

TEST_F(CanvasDrawTest, ASpriteWithoutAPictureDrawsItsSolidRectangleWithOneWarning) {
    auto broken = std::make_shared<Sprite>();
    broken->Address = "Assets/Icons/broken.png";
    broken->Size = {64, 64};  // and no pixels
    Image& image = NewImage("Icon", NewCanvas("Canvas"), {10, 10, 50, 50}, Green);
    image.sprite = broken;
    LogCapture log;
    // Two frames, so that a warning raised on each draw would be counted twice and fail the check
    // below.
    Picture p = Frame();
    p = Frame();
    EXPECT_TRUE(p.IsColor(30, 30, kGreen));
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Assets/Icons/broken.png"));
}

TEST_F(CanvasDrawTest, TextWithInvalidUtf8DrawsItsValidPart) {
    auto draw = [](const std::string& s) {
        RenderWorld world;
        Text& text = world.NewRect("Label", world.NewCanvas("Canvas"), {10, 10, 300, 100})
                         .GetGameObject()
                         .AddComponent<Text>();
        text.fontSize = 30;
        text.SetText(s);
        return world.Frame();
    };
    const Picture valid = draw("Caf\xc3\xa9 ok");
    // Three kinds of bad bytes: 0xff, which is never valid; the lead byte 0xc3 with no
    // continuation, where the "o" after it must survive; and a three-byte sequence cut off at the
    // end. With those left out the text equals the valid one.
    const Picture broken = draw("Caf\xc3\xa9\xff \xc3ok\xe2\x82");
    int lit = 0;
    for (int y = 0; y < kScreen.y; ++y)
        for (int x = 0; x < kScreen.x; ++x)
            lit += valid.At(x, y).r > 60;
    // Guards the comparison below, which two blank pictures would pass too.
    EXPECT_GT(lit, 100);
    EXPECT_EQ(valid.pixels.Pixels, broken.pixels.Pixels);
}

// A field of 200 x 40 at (20, 100) showing its text in a label of the same rectangle.
InputField& NewField(RenderWorld& world, InputField::ContentType type) {
    RectTransform& rt = world.NewRect("Field", world.NewCanvas("Canvas"), {20, 100, 200, 40});
    auto& field = rt.GetGameObject().AddComponent<InputField>();
    Text& label = world.NewRect("FieldText", rt, {0, 0, 200, 40}).GetGameObject().AddComponent<Text>();
    label.fontSize = 24;
    // The field shows its text through this label, so it must be linked before a frame is drawn.
    field.textComponent = &label;
    field.contentType = type;
    return field;
}

int LitPixels(const Picture& p) {
    int lit = 0;
    for (int y = 0; y < kScreen.y; ++y)
        for (int x = 0; x < kScreen.x; ++x)
            lit += p.At(x, y).r > 60;
    return lit;
}

TEST_F(CanvasDrawTest, AMaskedFieldShowsDotsAndAFocusedOneACaret) {
    RenderWorld masked;
    NewField(masked, InputField::ContentType::Password).SetText("abc");
    const Picture dots = masked.Frame();
    RenderWorld plain;
    // Three bullets typed as plain text must give the same pixels as the masked "abc": one dot for
    // each character and nothing of the text itself.
    NewField(plain, InputField::ContentType::Standard).SetText("\u2022\u2022\u2022");
    EXPECT_EQ(dots.pixels.Pixels, plain.Frame().pixels.Pixels);
    EXPECT_GT(LitPixels(dots), 20);

    RenderWorld empty;
    InputField& field = NewField(empty, InputField::ContentType::Standard);
    // Nothing is lit before the field gets the focus, so whatever lights up afterwards belongs to
    // the caret.
    EXPECT_EQ(LitPixels(empty.Frame()), 0);
    field.ActivateInputField();
    const Picture caret = empty.Frame();  // early in the blink's visible half
    EXPECT_GT(LitPixels(caret), 20);
    for (int y = 0; y < kScreen.y; ++y)
        for (int x = 0; x < kScreen.x; ++x)
            if (caret.At(x, y).r > 60) {
                // The field starts at x 20 and spans y 100 to 139. With no text the caret stands
                // at the left edge, and the few columns allowed leave room for its width and soft
                // edges.
                ASSERT_TRUE(x >= 19 && x <= 23 && y >= 100 && y < 140) << "the caret at " << x << "," << y;
            }
}

TEST_F(CanvasDrawTest, WrappedTextBreaksIntoLinesAndTruncatedTextLeavesOutWhatDoesNotFit) {
    struct Case {
        HorizontalWrapMode wrap;
        VerticalWrapMode vertical;
        bool secondLineShown, runsPastTheRight;
    };
    // The 26 characters need more than one line of about ten. Wrapped, the rest goes below the
    // rectangle or, when truncated, is left out; unwrapped, the one line runs on past the right
    // edge.
    for (const Case& c : {Case{HorizontalWrapMode::Wrap, VerticalWrapMode::Overflow, true, false},
                          Case{HorizontalWrapMode::Wrap, VerticalWrapMode::Truncate, false, false},
                          Case{HorizontalWrapMode::Overflow, VerticalWrapMode::Overflow, false, true}}) {
        SCOPED_TRACE(testing::Message() << "wrap " << (c.wrap == HorizontalWrapMode::Wrap) << ", truncate "
                                        << (c.vertical == VerticalWrapMode::Truncate));
        RenderWorld world;
        // Room for one line of about ten characters, at the top of the screen.
        Text& text = world.NewRect("Label", world.NewCanvas("Canvas"), {10, 200, 120, 30})
                         .GetGameObject()
                         .AddComponent<Text>();
        text.fontSize = 20;
        text.horizontalOverflow = c.wrap;
        text.verticalOverflow = c.vertical;
        text.SetText("Wrapping words here please");
        const Picture p = world.Frame();
        // Tells whether some pixel is lit in the given columns and rows; the upper bounds are not
        // included.
        auto litIn = [&](int x0, int x1, int y0, int y1) {
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    if (p.At(x, y).r > 60)
                        return true;
            return false;
        };
        EXPECT_TRUE(litIn(10, 130, 200, 230)) << "the first line";
        // The rows just below the rectangle, which starts at y 200: light here means that a second
        // line was drawn.
        EXPECT_EQ(litIn(0, 320, 150, 199), c.secondLineShown);
        // The rectangle ends at x 130. Starting at 135 keeps a glyph that slightly overhangs the
        // edge from counting as overflow.
        EXPECT_EQ(litIn(135, 320, 200, 240), c.runsPastTheRight);
    }
}

}  // namespace
}  // namespace RenderTest
