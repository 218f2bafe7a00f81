/*
 * Drives buttons, toggles, sliders, input fields and dropdowns with taps, touches and keys, and
 * checks what they report; filled images are tested through their setter. Touches are given in
 * screen pixels, so the rectangle passed when a widget is made decides which taps hit it. Handlers
 * append to local lists, which makes the number and the order of events part of the check. Calls
 * made before a handler is subscribed are deliberately not in those lists, so moving a
 * subscription changes what a test expects.
 */
#include "platform/ui/Selectable.h"

#include <cmath>

#include "tests/support/UiFixture.h"

namespace UiTest {
namespace {

class SelectableTest : public UiFixture {
protected:
    // Initialised once the UiFixture base is built but before SetUp or the test body, so NewCanvas
    // can rely only on what the base constructor has done.
    RectTransform& canvas = NewCanvas("Canvas");

    // The image goes on before the widget, so one is already on the object when the widget is
    // added.
    template <class W>
    W& New(const std::string& name, Rect r) {
        RectTransform& rt = NewRect(name, canvas, r);
        rt.GetGameObject().AddComponent<Image>();
        return rt.GetGameObject().template AddComponent<W>();
    }
};

// A screen written the way every screen is: subscribe when enabled, drop everything when disabled.
class CounterScreen : public Component {
public:
    Ref<Button> button;
    int clicks = 0;

protected:
    void OnEnable() override {
        // The handler captures this, and clearing the subscription in OnDisable is what keeps a
        // disabled screen from being called.
        subscriptions_ += button->onClick.Subscribe([this] { ++clicks; });
    }
    void OnDisable() override { subscriptions_.Clear(); }

private:
    Subscriptions subscriptions_;
};

TEST_F(SelectableTest, ADisabledScreenHearsNoClick) {
    Button& button = New<Button>("Ok", {0, 0, 100, 100});
    GameObject& screenObject = GameObject::Create("Screen");
    // Inactive while the component is added, so OnEnable, which goes straight through button,
    // waits until button is set.
    screenObject.SetActive(false);
    auto& screen = screenObject.AddComponent<CounterScreen>();
    screen.button = &button;
    screenObject.SetActive(true);
    Tap({50, 50});
    EXPECT_EQ(screen.clicks, 1);
    screenObject.SetActive(false);
    Tap({50, 50});
    EXPECT_EQ(screen.clicks, 1);
    // The count would also stay at 1 if the handler ignored the click; this shows that the
    // subscription itself is gone.
    EXPECT_FALSE(button.onClick.HasSubscribers());
}

TEST_F(SelectableTest, APressSelectsAndAPressElsewhereDeselects) {
    Button& a = New<Button>("A", {0, 0, 100, 100});
    Button& b = New<Button>("B", {200, 0, 100, 100});
    NewRect("Card", canvas, {400, 0, 100, 100}).GetGameObject().AddComponent<Image>();
    Tap({50, 50});
    EXPECT_TRUE(a.IsSelected());
    Tap({250, 50});
    EXPECT_TRUE(b.IsSelected());
    EXPECT_FALSE(a.IsSelected());
    Tap({450, 50});  // a plain image
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
    // The tap on the plain image left nothing selected, so the next one shows that a button that
    // is not interactable refuses the selection.
    b.interactable = false;
    Tap({250, 50});
    EXPECT_FALSE(b.IsSelected());
    EXPECT_EQ(b.currentSelectionState(), SelectionState::Disabled);
}

TEST_F(SelectableTest, TheNeighbourBelowIsTheNearestOneDownOrTheExplicitOne) {
    // A login form: e-mail above password above the button, and a button off to the right.
    Button& email = New<Button>("Email", {800, 600, 300, 60});
    Button& password = New<Button>("Password", {800, 500, 300, 60});
    Button& login = New<Button>("Login", {800, 300, 300, 60});
    New<Button>("Register", {1500, 560, 300, 60});
    // Register also lies lower than Email, 560 against 600, but 700 to the right, and loses to
    // Password straight below.
    EXPECT_EQ(email.FindSelectableOnDown(), &password);
    EXPECT_EQ(password.FindSelectableOnDown(), &login);
    EXPECT_EQ(login.FindSelectableOnDown(), nullptr);
    EXPECT_EQ(login.FindSelectableOnUp(), &password);
    // The automatic search skips a widget that is not interactable. The explicit link further down
    // is followed even though Password is still in that state.
    password.interactable = false;
    EXPECT_EQ(email.FindSelectableOnDown(), &login);
    email.navigation.mode = Navigation::Mode::Explicit;
    email.navigation.selectOnDown = &password;
    EXPECT_EQ(email.FindSelectableOnDown(), &password);
}

TEST_F(SelectableTest, TogglesFlipAndAGroupKeepsOneOn) {
    auto& group = canvas.GetGameObject().AddComponent<ToggleGroup>();
    Toggle& left = New<Toggle>("Left", {0, 0, 100, 100});
    Toggle& right = New<Toggle>("Right", {200, 0, 100, 100});
    RectTransform& check = NewRect("Check", *left.GetComponent<RectTransform>(), {0, 0, 10, 10});
    left.graphic = &check.GetGameObject().AddComponent<Image>();
    // Switched on before it joins the group and before the handlers exist, so this change is not
    // in the list.
    left.SetIsOn(true);
    left.SetGroup(&group);
    right.SetGroup(&group);
    std::vector<std::string> changes;
    subs_ += left.onValueChanged.Subscribe([&](bool on) { changes.push_back(on ? "left on" : "left off"); });
    subs_ +=
        right.onValueChanged.Subscribe([&](bool on) { changes.push_back(on ? "right on" : "right off"); });

    Tap({50, 50});  // the one that is on: stays on
    Tap({250, 50});
    // Two entries for two taps: the first tap changed nothing, because the group does not let its
    // last toggle go off. In the second the old toggle reports off before the new one reports on.
    EXPECT_EQ(changes, (std::vector<std::string>{"left off", "right on"}));
    EXPECT_FALSE(left.graphic->Enabled());
    group.allowSwitchOff = true;
    Tap({250, 50});
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST_F(SelectableTest, ASliderTakesItsValueFromThePointerWithinItsRange) {
    Slider& slider = New<Slider>("Volume", {100, 100, 1000, 40});
    RectTransform& fill = RectTransform::Create("Fill", slider.GetComponent<RectTransform>());
    slider.fillRect = &fill;
    slider.SetMinValue(0);
    slider.SetMaxValue(10);
    slider.SetWholeNumbers(true);
    std::vector<float> values;
    subs_ += slider.onValueChanged.Subscribe([&](float v) { values.push_back(v); });

    TouchFrame(TouchPhase::Began, {420, 120});   // 32 % of the way: 3.2, rounded
    TouchFrame(TouchPhase::Moved, {900, 120});   // 80 %
    TouchFrame(TouchPhase::Moved, {5000, 120});  // past the end: the maximum
    TouchFrame(TouchPhase::Ended, {5000, 120});
    // Three values for four frames: lifting the finger where it already was raises no further
    // event.
    EXPECT_EQ(values, (std::vector<float>{3, 8, 10}));
    EXPECT_EQ(fill.anchorMax().x, 1.0f);

    struct Case {
        float set, expected;
    };
    // 4.5 rounds up to 5 and not to the even 4. NaN is neither below the minimum nor above the
    // maximum, so comparing with the limits does not catch it; it has to land on the minimum all
    // the same.
    for (const Case& c : {Case{-3, 0}, Case{4.4f, 4}, Case{4.5f, 5}, Case{NAN, 0}, Case{INFINITY, 10}}) {
        slider.SetValueWithoutNotify(c.set);
        EXPECT_EQ(slider.value(), c.expected) << c.set;
    }
    EXPECT_EQ(values.size(), 3u);  // WithoutNotify: no events
}

TEST_F(SelectableTest, InputFieldsMaskEndTheEditOnReturnAndWhenDeselected) {
    InputField& password = New<InputField>("Password", {0, 0, 400, 60});
    RectTransform& shown = RectTransform::Create("Text", password.GetComponent<RectTransform>());
    password.textComponent = &shown.GetGameObject().AddComponent<Text>();
    RectTransform& hint = RectTransform::Create("Placeholder", password.GetComponent<RectTransform>());
    password.placeholder = &hint.GetGameObject().AddComponent<Text>();
    password.contentType = InputField::ContentType::Password;
    password.characterLimit = 8;
    std::vector<std::string> journal;
    subs_ += password.onEndEdit.Subscribe([&](const std::string& t) {
        // What the login screen checks: Return pressed in the frame the edit ends.
        journal.push_back("end " + t + (Input::GetKeyDown(KeyCode::Return) ? " with return" : ""));
    });
    subs_ += password.onSubmit.Subscribe([&](const std::string& t) { journal.push_back("submit " + t); });

    password.Type("ignored");  // not focused
    Tap({100, 30});
    EXPECT_TRUE(password.isFocused());
    password.Type("secret<b>12");  // eleven characters, limited to eight
    EXPECT_EQ(password.text(), "secret<b");
    // One star for each character kept, while text() still gives the real content.
    EXPECT_EQ(password.textComponent->PlainText(), "********");
    EXPECT_FALSE(hint.GetGameObject().ActiveSelf());
    // The key is down for the one frame that Step runs and is released afterwards, so the next
    // step does not find it held.
    Input::Feed().Press(KeyCode::Backspace);
    Step();
    Input::Feed().Release(KeyCode::Backspace);
    EXPECT_EQ(password.text(), "secret<");
    Input::Feed().Press(KeyCode::Return);
    Step();
    Input::Feed().Release(KeyCode::Return);
    // Submit comes first, and the edit ends in the very frame the key goes down; a frame later the
    // entry would lack " with return".
    EXPECT_EQ(journal, (std::vector<std::string>{"submit secret<", "end secret< with return"}));
    EXPECT_FALSE(password.isFocused());

    journal.clear();
    Tap({100, 30});
    Tap({1000, 1000});  // nothing there: the field loses the selection and ends its edit
    EXPECT_EQ(journal, (std::vector<std::string>{"end secret<"}));
    Step();
    EXPECT_EQ(journal.size(), 1u);  // once

    password.contentType = InputField::ContentType::IntegerNumber;
    password.SetText("");
    EXPECT_TRUE(hint.GetGameObject().ActiveSelf());
    password.ActivateInputField();
    // The letter and the line break are dropped singly and the rest is kept, so the break neither
    // ends the edit nor loses the 3.
    password.Type("-12a\n3");
    EXPECT_EQ(password.text(), "-123");
    EXPECT_EQ(password.textComponent->PlainText(), "-123");
}

TEST_F(SelectableTest, ADropdownOpensItsListAboveEverythingAndAnOptionChoosesItself) {
    Dropdown& dropdown = New<Dropdown>("Language", {100, 500, 400, 50});
    RectTransform& caption = RectTransform::Create("Caption", dropdown.GetComponent<RectTransform>());
    dropdown.captionText = &caption.GetGameObject().AddComponent<Text>();
    dropdown.AddOptions({"English", "Deutsch", "Français"});
    EXPECT_EQ(dropdown.captionText->PlainText(), "English");
    std::vector<int> values;
    subs_ += dropdown.onValueChanged.Subscribe([&](int v) { values.push_back(v); });
    // Covers y 300 to 500, the area where the list opens, so the row tapped at 440 lies over this
    // button.
    NewButton("Behind", canvas, {100, 300, 400, 200});

    Tap({300, 525});
    ASSERT_TRUE(dropdown.IsExpanded());
    const auto items = dropdown.Items();
    ASSERT_EQ(items.size(), 3u);
    // Rows of 40 hang below the dropdown: the second one spans 420..460.
    const Rect second = items[1]->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_EQ(second, (Rect{100, 420, 400, 40}));
    Tap({300, 440});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(values, std::vector<int>{1});
    EXPECT_EQ(dropdown.captionText->PlainText(), "Deutsch");

    Tap({300, 525});
    Tap({1500, 900});  // the blocker: closes, chooses nothing, reaches nothing behind
    EXPECT_FALSE(dropdown.IsExpanded());
    Tap({300, 350});  // the list is gone: the button behind takes taps again
    // The journal is first read here, so its single entry also shows that the tap on the row at
    // 440 did not go through to this button.
    EXPECT_EQ(journal_.Take(), std::vector<std::string>{"Behind"});
    EXPECT_EQ(values, std::vector<int>{1});

    dropdown.SetValue(7);  // past the end: the last option
    EXPECT_EQ(dropdown.value(), 2);
    dropdown.SetValue(-5);
    EXPECT_EQ(dropdown.value(), 0);

    // -1 chooses none: an empty caption, and picking the first option is then a change.
    values.clear();
    dropdown.SetValueWithoutNotify(-1);
    EXPECT_EQ(dropdown.value(), -1);
    EXPECT_EQ(dropdown.captionText->PlainText(), "");
    Tap({300, 525});
    // The first row spans 460..500, so this picks option 0.
    Tap({300, 480});
    EXPECT_EQ(values, std::vector<int>{0});
    EXPECT_EQ(dropdown.captionText->PlainText(), "English");
}

TEST_F(SelectableTest, ImageFillStaysBetweenZeroAndOne) {
    auto& bar = NewRect("Bar", canvas, {0, 0, 100, 10}).GetGameObject().AddComponent<Image>();
    bar.type = Image::Type::Filled;
    struct Case {
        float set, expected;
    };
    // NaN needs an answer of its own here too, and counts as empty.
    for (const Case& c : {Case{0.25f, 0.25f}, Case{-1, 0}, Case{3, 1}, Case{NAN, 0}, Case{INFINITY, 1}}) {
        bar.SetFillAmount(c.set);
        EXPECT_EQ(bar.fillAmount(), c.expected) << c.set;
    }
}

}  // namespace
}  // namespace UiTest
