// SDL events reach the game through the input frame, as fed input does: a click pushed at a button's
// centre clicks it through the event system, typed text goes to the focused field only.
#include "platform/render/InputPump.h"
#include "tests/platform/render/RenderFixture.h"

namespace RenderTest {
namespace {

// SDL's window coordinates: from the top left, y down.
void PushMouse(Uint32 type, glm::vec2 screenPoint) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(screenPoint.x);
    // Flips y: a point 80 above the bottom of the 240-high screen becomes 160 from the top.
    e.button.y = static_cast<Sint32>(static_cast<float>(kScreen.y) - screenPoint.y);
    // SDL returns 1 only when the event was queued. ASSERT needs a void function and leaves just
    // this helper, not the calling test.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Touch positions are fractions of the window, from the top left.
void PushFinger(Uint32 type, glm::vec2 screenPoint) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    // The down and up events carry the same finger id, which makes them one touch.
    e.tfinger.fingerId = 7;
    e.tfinger.x = screenPoint.x / static_cast<float>(kScreen.x);
    // The point (160, 80) becomes the fractions 0.5 and about 0.667.
    e.tfinger.y = 1.0f - screenPoint.y / static_cast<float>(kScreen.y);
    e.tfinger.pressure = 1;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushText(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds a small fixed array, so longer text is cut to fit and always terminated.
    SDL_strlcpy(e.text.text, text, sizeof(e.text.text));
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    // Only the keycode is filled in; the scancode stays zero.
    e.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

class WindowInputTest : public RenderFixture {};

TEST_F(WindowInputTest, AClickOrTapAtAButtonsCentreClicksIt) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "mouse");
        RenderWorld world;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        RectTransform& canvas = world.NewCanvas("Canvas");
        Button& play = world.NewButton("Play", canvas, {100, 60, 120, 40});
        // Quit mirrors Play vertically, with centres at y 160 and 80 on a screen 240 high. If y
        // were not flipped back, the click would land on Quit and the journal would show it.
        world.NewButton("Quit", canvas, {100, 140, 120, 40});
        const glm::vec2 centre = Center(play.GetComponent<RectTransform>()->ScreenRect());
        if (touch)
            PushFinger(SDL_FINGERDOWN, centre);
        else
            PushMouse(SDL_MOUSEBUTTONDOWN, centre);
        // Puts the press and the release into separate frames; the next test queues both for the
        // same one.
        world.Step();
        if (touch)
            PushFinger(SDL_FINGERUP, centre);
        else
            PushMouse(SDL_MOUSEBUTTONUP, centre);
        world.Step();
        EXPECT_EQ(world.journal_.Take(), std::vector<std::string>{"Play"});
    }
}

TEST_F(WindowInputTest, APressAndReleaseBetweenTwoFramesStillClick) {
    RectTransform& canvas = NewCanvas("Canvas");
    Button& play = NewButton("Play", canvas, {100, 60, 120, 40});
    const glm::vec2 centre = Center(play.GetComponent<RectTransform>()->ScreenRect());
    // Both arrive before the next frame looks (a quick click on a slow frame).
    PushMouse(SDL_MOUSEBUTTONDOWN, centre);
    PushMouse(SDL_MOUSEBUTTONUP, centre);
    // Several frames leave room for the release to be handled later than the press.
    Step(3);
    EXPECT_EQ(journal_.Take(), std::vector<std::string>{"Play"});
    PushMouse(SDL_MOUSEBUTTONDOWN, {10, 10});
    PushMouse(SDL_MOUSEBUTTONUP, {10, 10});
    Step(3);
    EXPECT_TRUE(journal_.Take().empty()) << "a click beside the button";
}

TEST_F(WindowInputTest, TypedTextReachesTheFocusedFieldAndNothingElse) {
    RectTransform& canvas = NewCanvas("Canvas");
    auto field = [&](const std::string& name, Rect r) -> InputField& {
        RectTransform& rt = NewRect(name, canvas, r);
        // Gives the field a graphic that a click can hit. The label lies over it, so its
        // raycastTarget is turned off below to keep it from taking the click.
        rt.GetGameObject().AddComponent<Image>();
        auto& f = rt.GetGameObject().AddComponent<InputField>();
        Text& t = NewRect(name + "Text", rt, {0, 0, r.width, r.height}).GetGameObject().AddComponent<Text>();
        t.raycastTarget = false;
        f.textComponent = &t;
        return f;
    };
    InputField& email = field("Email", {20, 150, 200, 40});
    InputField& password = field("Password", {20, 90, 200, 40});
    password.contentType = InputField::ContentType::Password;

    // No field has focus yet. The text must be dropped, not kept for later: the check after
    // focusing expects the new letters alone.
    PushText("lost");
    Step();
    EXPECT_EQ(email.text(), "");
    EXPECT_EQ(password.text(), "");

    const glm::vec2 centre = Center(email.GetComponent<RectTransform>()->ScreenRect());
    PushMouse(SDL_MOUSEBUTTONDOWN, centre);
    PushMouse(SDL_MOUSEBUTTONUP, centre);
    Step(2);
    ASSERT_TRUE(email.isFocused());
    // Two text events in one frame must both arrive, in order. The last character takes two bytes,
    // so a backspace that removed a single byte would leave half of it.
    PushText("mi");
    PushText("ra\xc3\xa9");
    Step();
    EXPECT_EQ(email.text(), "mira\xc3\xa9");
    EXPECT_EQ(password.text(), "");

    PushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    PushKey(SDL_KEYUP, SDLK_BACKSPACE);
    Step(2);
    EXPECT_EQ(email.text(), "mira") << "backspace takes the whole last character";
}

TEST_F(WindowInputTest, KeysMapToTheGamesKeyCodes) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Takes both ends of the letter and digit ranges, plus a key without a counterpart, which maps
    // to None.
    for (const Case& c : {Case{SDLK_a, KeyCode::A}, Case{SDLK_z, KeyCode::Z}, Case{SDLK_0, KeyCode::Alpha0},
                          Case{SDLK_9, KeyCode::Alpha9}, Case{SDLK_F12, KeyCode::F12},
                          Case{SDLK_RETURN, KeyCode::Return}, Case{SDLK_KP_ENTER, KeyCode::KeypadEnter},
                          Case{SDLK_BACKQUOTE, KeyCode::BackQuote}, Case{SDLK_CAPSLOCK, KeyCode::None}}) {
        EXPECT_EQ(Render::InputPump::KeyFor(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    }
    PushKey(SDL_KEYDOWN, SDLK_w);
    Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::W));
    // No event is queued for this frame: the key stays held, but GetKeyDown is true only in the
    // frame of the press.
    Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::W));
    PushKey(SDL_KEYUP, SDLK_w);
    Step();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::W));
}

TEST_F(WindowInputTest, AQuitEventEndsTheFrameLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // One step takes the quit event from the same queue as the input and turns it into a quit
    // request.
    Step();
    EXPECT_TRUE(Application::IsQuitRequested());
}

}  // namespace
}  // namespace RenderTest
