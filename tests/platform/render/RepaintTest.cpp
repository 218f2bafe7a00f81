// A frame draws again only what changed: every change that shows is drawn, and the picture is then the
// one a whole draw gives; a frame in which nothing drawn changed keeps the picture as it is.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/CameraFacingShape.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ground.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "platform/render/Repaint.h"
#include "tests/platform/render/RenderFixture.h"

namespace RenderTest {
namespace {

using Kind = Render::FrameDrawn::Kind;

// Turns the kind into a word for failure messages; whatever is neither Kept nor Part reads as
// "whole".
const char* Name(Kind k) {
    return k == Kind::Kept ? "kept" : k == Kind::Part ? "part" : "whole";
}

// It draws the engine's present state without stepping it, so a test can call it right after
// Frame() and compare the two pictures for the same moment. The background has to be handed over
// because the reference renderer is a new one and knows nothing of what a test set on its own
// renderer.
Picture WholeDraw(Color background = {0, 0, 0, 1}) {
    return WholeDrawOf(kScreen, background);
}

// Where two pictures differ, for a failure's message.
std::string FirstDifference(const Picture& a, const Picture& b) {
    // Comparing the sizes first keeps the loops below from reading b outside its pixels.
    if (a.pixels.Size != b.pixels.Size)
        return "the sizes differ";
    // Goes up from the bottom row, left to right, and stops at the first pixel that differs. Alpha
    // is compared but not printed, so a message with equal numbers on both sides means that only
    // alpha differs.
    for (int y = 0; y < a.pixels.Size.y; ++y)
        for (int x = 0; x < a.pixels.Size.x; ++x)
            if (a.At(x, y) != b.At(x, y)) {
                const glm::ivec4 p(a.At(x, y)), q(b.At(x, y));
                return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(p.r) +
                       " " + std::to_string(p.g) + " " + std::to_string(p.b) + " against " +
                       std::to_string(q.r) + " " + std::to_string(q.g) + " " + std::to_string(q.b);
            }
    // Reached only when all pixels match.
    return "none";
}

// 20 x 10 pixels: its left half of one colour, its right half of another.
std::shared_ptr<Sprite> Halves(glm::u8vec4 left, glm::u8vec4 right) {
    auto s = std::make_shared<Sprite>();
    // The pixels are appended row after row, four bytes each: 200 pixels, 800 bytes. Each row is
    // the same, so the picture does not depend on whether rows run from the top or the bottom.
    s->Size = {20, 10};
    for (int y = 0; y < s->Size.y; ++y)
        for (int x = 0; x < s->Size.x; ++x) {
            const glm::u8vec4 c = x < 10 ? left : right;
            s->Pixels.insert(s->Pixels.end(), {c.r, c.g, c.b, c.a});
        }
    return s;
}

// A camera over the left two fifths of the screen (128 x 240, looking down on a ground with a shape and
// a sprite renderer on it), and canvases over the rest and partly over the camera's view: overlapping
// images, a text, a mask with a child reaching out of it, a canvas group, a filled bar, a second canvas
// above the first, an image on an inactive object and one under a transparent group.
struct Scene {
    // The world must exist before the scene, because GameObject::Create takes no engine and adds
    // to the current one. The places of the widgets matter: the cases below rely on which of them
    // overlap and which stand alone.
    explicit Scene(RenderWorld& w) {
        GameObject& eye = GameObject::Create("Camera");
        eye.GetTransform().SetPosition({0, 10, 0});
        eye.GetTransform().SetEulerAngles({90, 0, 0});  // straight down: screen up is +z, 24 pixels a unit
        camera = &eye.AddComponent<Camera>();
        camera->orthographic = true;
        camera->rect = {0, 0, 0.4f, 1};

        GameObject& terrain = GameObject::Create("Terrain");
        terrain.GetTransform().SetPosition({-2, 0, -3});
        ground = &terrain.AddComponent<Ground>();
        ground->color = {0.2f, 0.5f, 0.2f, 1};
        ground->size = {4, 6};

        GameObject& avatar = GameObject::Create("Avatar");
        avatar.GetTransform().SetPosition({0, 1, 0});
        shape = &avatar.AddComponent<CameraFacingShape>();
        shape->color = Blue;
        shape->namePlate = "Mira";
        shape->namePlateHeight = 0.6f;

        GameObject& critter = GameObject::Create("Critter");
        critter.GetTransform().SetPosition({-1, 1, -2});
        // The sprite is 20 x 10 pixels at 100 pixels a unit, so 0.2 x 0.1 units, and five times
        // that at this scale. On the screen it is 24 x 12 pixels.
        critter.GetTransform().SetLocalScale({5, 5, 1});  // 1 x 0.5 units
        sprite = &critter.AddComponent<SpriteRenderer>();
        sprite->sprite = Halves({255, 255, 255, 255}, {255, 0, 0, 255});

        RectTransform& canvas = RenderWorld::NewCanvas("Canvas");
        // Panel covers x 150..250, y 20..100 and Over covers x 200..260, y 40..100. They share x
        // 200..250, y 40..100, which is where a change of sibling order can be seen.
        panel = &RenderWorld::NewImage("Panel", canvas, {150, 20, 100, 80}, Red);
        over = &RenderWorld::NewImage("Over", canvas, {200, 40, 60, 60}, Green);
        label = &w.NewRect("Label", canvas, {150, 150, 150, 40}).GetGameObject().AddComponent<Text>();
        label->fontSize = 20;
        label->SetText("Hello there");

        maskRect = &w.NewRect("Frame", canvas, {20, 200, 60, 30});
        maskRect->GetGameObject().AddComponent<Image>().color = {0.5f, 0.5f, 0.5f, 1};
        mask = &maskRect->GetGameObject().AddComponent<Mask>();
        // Relative to the mask it starts at (20, -10), so on the screen it spans x 40..120, y
        // 190..210. The mask covers x 20..80, y 200..230, which leaves x 40..80, y 200..210 of it
        // to be seen until the mask is switched off.
        RenderWorld::NewImage("Masked", *maskRect, {20, -10, 80, 20}, {1, 1, 0, 1});  // out right and below

        RectTransform& grouped = w.NewRect("Group", canvas, {260, 110, 50, 30});
        group = &grouped.GetGameObject().AddComponent<CanvasGroup>();
        RenderWorld::NewImage("Grouped", grouped, {0, 0, 50, 30}, {1, 0, 1, 1});

        fill = &RenderWorld::NewImage("Fill", canvas, {150, 110, 80, 20}, Colors::White);
        fill->type = Image::Type::Filled;
        fill->fillMethod = Image::FillMethod::Horizontal;
        // Half of 80 pixels: the bar is filled from x 150 to 190, so both a larger and a smaller
        // amount change pixels.
        fill->SetFillAmount(0.5f);

        RectTransform& hiddenRect = w.NewRect("Hidden", canvas, {270, 200, 30, 30});
        hidden = &RenderWorld::NewImage("HiddenImage", hiddenRect, {0, 0, 30, 30}, Green);
        // The parent is switched off, not the image itself. The image's own settings can then be
        // changed without showing, and the "an object shown" case has to activate the parent.
        hiddenRect.GetGameObject().SetActive(false);
        RectTransform& faded = w.NewRect("Faded", canvas, {100, 100, 30, 30});
        faded.GetGameObject().AddComponent<CanvasGroup>().alpha = 0;
        fadedImage = &RenderWorld::NewImage("FadedImage", faded, {0, 0, 30, 30}, Green);

        RectTransform& upper = RenderWorld::NewCanvas("Upper", 1);
        topCanvas = upper.GetGameObject().GetComponent<Canvas>();
        // Covers x 230..270, y 70..110, so it lies over corners of both Over and Panel. Moving its
        // canvas from sorting order 1 to -1 puts it beneath them, which changes those pixels.
        RenderWorld::NewImage("Top", upper, {230, 70, 40, 40}, {0, 1, 1, 1});
    }

    // Borrowed pointers into the world's objects, which the engine holds. They are good only while
    // the world lives and the object has not been destroyed; the case that destroys Over does not
    // touch it afterwards.
    Camera* camera;
    Ground* ground;
    CameraFacingShape* shape;
    SpriteRenderer* sprite;
    Image *panel, *over, *fill, *hidden, *fadedImage;
    Text* label;
    RectTransform* maskRect;
    Mask* mask;
    CanvasGroup* group;
    Canvas* topCanvas;
};

// Each case settles a new scene, makes one change, and then checks three things: how much was
// drawn, that the picture equals a whole draw, and that the picture differs from the earlier one
// exactly when a draw was expected.
TEST(RepaintTest, EveryChangeThatShowsIsDrawnAndTheRestKeepThePicture) {
    struct Case {
        const char* name;
        std::function<void(Scene&, Render::Renderer&)> change;
        // What the last of the case's frames must report; the frames before it are not checked.
        Kind drawn;
        int frames = 1;  // a destroy takes effect at the end of its frame
    };
    // The cases come in groups: changes that reach no pixel and must be Kept, then changes to
    // widgets, then changes to what the camera sees, and last the background. A new case must
    // alter at least one pixel unless it expects Kept, or the last check of the loop fails.
    const Case cases[] = {
        {"nothing", [](Scene&, Render::Renderer&) {}, Kind::Kept},
        {"whether taps stop on an image", [](Scene& s, Render::Renderer&) { s.panel->raycastTarget = false; },
         Kind::Kept},
        {"the same text again", [](Scene& s, Render::Renderer&) { s.label->SetText("Hello there"); },
         Kind::Kept},
        {"an image on an inactive object", [](Scene& s, Render::Renderer&) { s.hidden->color = Red; },
         Kind::Kept},
        {"an image under a transparent group", [](Scene& s, Render::Renderer&) { s.fadedImage->color = Red; },
         Kind::Kept},

        {"an image's colour", [](Scene& s, Render::Renderer&) { s.panel->color = Blue; }, Kind::Part},
        {"an image's sprite",
         [](Scene& s, Render::Renderer&) {
             s.panel->sprite = Halves({255, 255, 255, 255}, {0, 0, 0, 255});
         },
         Kind::Part},
        {"an image moved",
         [](Scene& s, Render::Renderer&) {
             s.over->rectTransform()->SetAnchoredPosition({190, 30});
         },
         Kind::Part},
        {"an image resized",
         [](Scene& s, Render::Renderer&) {
             s.over->rectTransform()->SetSizeDelta({30, 30});
         },
         Kind::Part},
        {"an image switched off", [](Scene& s, Render::Renderer&) { s.over->SetEnabled(false); }, Kind::Part},
        {"an object deactivated",
         [](Scene& s, Render::Renderer&) { s.over->GetGameObject().SetActive(false); }, Kind::Part},
        {"an object destroyed", [](Scene& s, Render::Renderer&) { Destroy(s.over->GetGameObject()); },
         Kind::Part, 2},
        {"an object shown",
         [](Scene& s, Render::Renderer&) {
             s.hidden->GetTransform().Parent()->GetGameObject().SetActive(true);
         },
         Kind::Part},
        {"a new image",
         [](Scene& s, Render::Renderer&) {
             // Lands at x 155..175, y 25..45, on a part of Panel that Over does not cover, so the
             // white shows.
             RenderWorld::NewImage("New", *s.panel->rectTransform(), {5, 5, 20, 20}, Colors::White);
         },
         Kind::Part},
        {"siblings reordered",
         [](Scene& s, Render::Renderer&) { s.over->rectTransform()->SetAsFirstSibling(); }, Kind::Part},
        {"canvases reordered", [](Scene& s, Render::Renderer&) { s.topCanvas->SetSortingOrder(-1); },
         Kind::Part},
        {"a text", [](Scene& s, Render::Renderer&) { s.label->SetText("Hello <color=#ff0000>you</color>"); },
         Kind::Part},
        {"a text's colour", [](Scene& s, Render::Renderer&) { s.label->color = Green; }, Kind::Part},
        {"a text's size", [](Scene& s, Render::Renderer&) { s.label->fontSize = 28; }, Kind::Part},
        {"a text's alignment", [](Scene& s, Render::Renderer&) { s.label->alignment = TextAlignment::Right; },
         Kind::Part},
        {"a bar's fill", [](Scene& s, Render::Renderer&) { s.fill->SetFillAmount(0.9f); }, Kind::Part},
        {"a canvas group's alpha", [](Scene& s, Render::Renderer&) { s.group->alpha = 0.4f; }, Kind::Part},
        {"a mask moved",
         [](Scene& s, Render::Renderer&) {
             // Moves the clipping area and the masked child together, 10 pixels right and 20 down.
             s.maskRect->SetAnchoredPosition({30, 180});
         },
         Kind::Part},
        {"a mask switched off", [](Scene& s, Render::Renderer&) { s.mask->SetEnabled(false); }, Kind::Part},
        {"a mask's graphic hidden", [](Scene& s, Render::Renderer&) { s.mask->showMaskGraphic = false; },
         Kind::Part},

        {"a shape's colour", [](Scene& s, Render::Renderer&) { s.shape->color = Red; }, Kind::Part},
        {"a shape moved",
         [](Scene& s, Render::Renderer&) {
             // One unit along x and one along z is 24 pixels right and 24 up in this view.
             s.shape->GetTransform().SetPosition({1, 1, 1});
         },
         Kind::Part},
        {"a name plate", [](Scene& s, Render::Renderer&) { s.shape->namePlate = "Wanderer"; }, Kind::Part},
        {"a ground's colour", [](Scene& s, Render::Renderer&) { s.ground->color = Red; }, Kind::Part},
        {"a sprite renderer flipped", [](Scene& s, Render::Renderer&) { s.sprite->flipX = true; },
         Kind::Part},
        {"a sprite renderer's sprite",
         [](Scene& s, Render::Renderer&) {
             s.sprite->sprite = Halves({0, 255, 0, 255}, {0, 0, 255, 255});
         },
         Kind::Part},
        {"the camera moved",
         [](Scene& s, Render::Renderer&) {
             // The view moves one unit right, so what it shows shifts 24 pixels left, but only
             // inside the camera's 128 pixel wide strip. That is why a camera change is still a
             // Part.
             s.camera->GetTransform().SetPosition({1, 10, 0});
         },
         Kind::Part},
        {"the camera's size", [](Scene& s, Render::Renderer&) { s.camera->orthographicSize = 3; },
         Kind::Part},
        {"the camera switched off", [](Scene& s, Render::Renderer&) { s.camera->SetEnabled(false); },
         Kind::Part},

        {"the background",
         [](Scene&, Render::Renderer& r) {
             // The background can show anywhere on the screen, not just around one object, and
             // this is the one case that expects a Whole draw.
             r.background = {0.1f, 0.1f, 0.3f, 1};
         },
         Kind::Whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine, renderer and scene for each case, so no change carries over into the next
        // one.
        RenderWorld world;
        Render::Renderer& renderer = *world.renderer_;
        Scene scene(world);
        world.Frame();
        // The first frame has everything to draw; the second has nothing new and must be kept.
        // Without this settled start, a Part or Kept after the change would say nothing about the
        // change itself.
        const Picture before = world.Frame();
        ASSERT_EQ(renderer.LastFrame().kind, Kind::Kept) << "a second frame of the same scene";
        ASSERT_EQ(before.pixels.Pixels, WholeDraw().pixels.Pixels) << "the kept picture is the whole one";

        c.change(scene, renderer);
        Picture after;
        for (int i = 0; i < c.frames; ++i)
            after = world.Frame();
        EXPECT_EQ(renderer.LastFrame().kind, c.drawn) << Name(renderer.LastFrame().kind);
        // Passes on the renderer's present background, since one case changes it and the reference
        // would otherwise be drawn on black.
        const Picture whole = WholeDraw(renderer.background);
        EXPECT_EQ(after.pixels.Pixels, whole.pixels.Pixels) << FirstDifference(after, whole);
        // Works both ways: a Kept frame must leave all pixels alone, and a drawn one must change
        // at least one. A case whose change is hidden behind something else therefore fails here
        // instead of passing unnoticed.
        EXPECT_EQ(after.pixels.Pixels == before.pixels.Pixels, c.drawn == Kind::Kept) << "the change shows";
    }
}

// A widget sliding over others, frame after frame: each frame draws only the box around where it was and
// where it is, and the picture stays the whole one.
TEST(RepaintTest, AMovingWidgetDrawsOnlyWhereItWasAndWhereItIs) {
    RenderWorld world;
    Scene scene(world);
    Render::Renderer& renderer = *world.renderer_;
    RectTransform& moving = *scene.over->rectTransform();
    // Draws the whole scene once, so that the first step of the loop is already a change against a
    // drawn picture.
    world.Frame();
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        // Read before the move; the second ScreenRect() below gives the new place at once, without
        // a frame in between.
        const Rect was = moving.ScreenRect();
        // Seven pixels left and three up each time, from (193, 43) at i = 1 to (116, 76) at i =
        // 12. On the way it crosses the bar, and in the last two steps it reaches into the
        // camera's strip below x 128, so the world under it has to be drawn again too.
        moving.SetAnchoredPosition(
            {200.0f - 7.0f * static_cast<float>(i), 40.0f + 3.0f * static_cast<float>(i)});
        const Rect is = moving.ScreenRect();
        const Picture p = world.Frame();
        const Render::FrameDrawn& drawn = renderer.LastFrame();
        ASSERT_EQ(drawn.kind, Kind::Part) << Name(drawn.kind);
        // The area must hold both places: leaving out the old one would leave a trail, leaving out
        // the new one would cut the widget off.
        for (const Rect& r : {was, is}) {
            EXPECT_LE(drawn.area.x, r.x);
            EXPECT_LE(drawn.area.y, r.y);
            EXPECT_GE(drawn.area.x + drawn.area.width, r.x + r.width);
            EXPECT_GE(drawn.area.y + drawn.area.height, r.y + r.height);
        }
        // The widget is 60 x 60, so the tight box around both places is 67 x 63, or 4221 pixels.
        // The limit of 14400 leaves room for a margin, yet is far below the screen's 76800.
        EXPECT_LT(drawn.area.width * drawn.area.height, 4 * is.width * is.height);
        EXPECT_EQ(p.pixels.Pixels, WholeDraw().pixels.Pixels);
    }
}

// Word textures unused for a few seconds are released, but a text kept on screen uses its words in
// every frame, whether the frame draws it again or not.
TEST(RepaintTest, ATextKeptOnScreenKeepsItsWords) {
    RenderWorld world;
    Scene scene(world);
    Render::Renderer& renderer = *world.renderer_;
    world.Frame();
    const std::size_t words = renderer.WordTextureCount();
    // With no word textures at all, the comparisons below would hold without showing anything.
    ASSERT_GT(words, 0u);
    // At the 30 frames a second that the caret test counts with, 200 frames are more than six
    // seconds, longer than an unused word is kept.
    world.Step(200);  // nothing changes: every frame kept
    EXPECT_EQ(renderer.LastFrame().kind, Kind::Kept);
    EXPECT_EQ(renderer.WordTextureCount(), words);
    for (int i = 0; i < 200; ++i) {  // the bar fills on its own, away from every text
        // Runs 0, 0.1 up to 0.9 and back to 0. Each value differs from the one before, also at the
        // first step (0.5 to 0) and at the wrap (0.9 to 0), so every frame has something to draw.
        scene.fill->SetFillAmount(static_cast<float>(i % 10) / 10.0f);
        world.Step();
        ASSERT_EQ(renderer.LastFrame().kind, Kind::Part);
    }
    EXPECT_EQ(renderer.WordTextureCount(), words);
    scene.label->SetText("Goodbye there");
    const Picture p = world.Frame();
    EXPECT_EQ(p.pixels.Pixels, WholeDraw().pixels.Pixels);
    // Gives the word no longer used time to be released. "there" is in both texts, so one word
    // goes, one comes, and the count is the same again.
    world.Step(200);
    EXPECT_EQ(renderer.WordTextureCount(), words) << "'Hello' went, 'Goodbye' came";
}

// A focused field's caret blinks on the real clock: the frames where it turns on or off are drawn, the
// ones between are kept.
TEST(RepaintTest, ACaretIsDrawnEachTimeItBlinks) {
    RenderWorld world;
    RectTransform& rt = world.NewRect("Field", RenderWorld::NewCanvas("Canvas"), {20, 100, 200, 40});
    auto& field = rt.GetGameObject().AddComponent<InputField>();
    Text& label = world.NewRect("FieldText", rt, {0, 0, 200, 40}).GetGameObject().AddComponent<Text>();
    label.fontSize = 24;
    field.textComponent = &label;
    // Draws the field without focus first, so that the loop's first frame differs from it by the
    // focus alone.
    world.Frame();
    field.ActivateInputField();
    int drawn = 0;
    bool shown = false;
    for (int i = 0; i < 45; ++i) {  // a second and a half
        SCOPED_TRACE(i);
        const Picture p = world.Frame();
        // Works out from the clock what the caret should be doing: on in the first half of each
        // second, off in the second half. It is read after the frame, so it is the time that frame
        // was drawn at.
        const bool shows = std::fmod(Time::realtimeSinceStartup(), 1.0) < 0.5;
        // The first frame counts as a change whatever the clock says, because there is no earlier
        // state in shown to compare with.
        const bool turned = i == 0 || shows != shown;
        shown = shows;
        EXPECT_EQ(world.renderer_->LastFrame().kind, turned ? Kind::Part : Kind::Kept);
        EXPECT_EQ(p.pixels.Pixels, WholeDraw().pixels.Pixels);
        drawn += turned;
    }
    // Guards the loop's own reckoning: if the clock stood still, the checks above could all pass
    // with a single drawn frame.
    EXPECT_EQ(drawn, 4) << "on at the focus, off, on and off again";
}

}  // namespace
}  // namespace RenderTest
