/*
 * Checks how rich text is split into runs, which part of it is readable or visible, and which
 * colour each run ends up with. SetText takes the markup, PlainText, VisibleText and Runs show
 * what became of it, and RunColor combines a run's own settings with the label's colour. The
 * parser for HTML colours is also tested alone.
 */
#include "platform/ui/Text.h"

#include "tests/support/UiFixture.h"

namespace UiTest {
namespace {

TEST(TextTest, RichTextTagsBecomeRunsAndThePlainTextIsReadable) {
    const Color green{0x41 / 255.0f, 0xdb / 255.0f, 0x35 / 255.0f, 1};
    struct Case {
        const char* text;
        const char* plain;
        const char* visible;
        std::vector<std::pair<std::string, std::optional<Color>>> runs;  // text and colour tag
    };
    // A tag starts a new run even when it sets no colour, as bold does. Closing a nested colour
    // returns to the enclosing one, so the c after the red b is green again. An alpha of 00 takes
    // text out of VisibleText but not out of PlainText. In the #zz case the opening tag stays as
    // text while its closing tag is still swallowed.
    const std::vector<Case> cases = {
        {"plain", "plain", "plain", {{"plain", std::nullopt}}},
        {"<color=#41db35>+5</color> atk", "+5 atk", "+5 atk", {{"+5", green}, {" atk", std::nullopt}}},
        {"<color=\"red\">3</color> / 5",
         "3 / 5",
         "3 / 5",
         {{"3", Color{1, 0, 0, 1}}, {" / 5", std::nullopt}}},
        {"<color=#41db35>a<color=red>b</color>c</color>",
         "abc",
         "abc",
         {{"a", green}, {"b", Color{1, 0, 0, 1}}, {"c", green}}},
        {"Hel<alpha=#00>lo there", "Hello there", "Hel", {{"Hel", std::nullopt}, {"lo there", std::nullopt}}},
        {"<b>Bold</b> move", "Bold move", "Bold move", {{"Bold", std::nullopt}, {" move", std::nullopt}}},
        // What is not a tag we know stays text, so nothing the player should read disappears.
        {"a < b and c > d", "a < b and c > d", "a < b and c > d", {{"a < b and c > d", std::nullopt}}},
        {"<color=#zz>x</color>", "<color=#zz>x", "<color=#zz>x", {{"<color=#zz>x", std::nullopt}}},
        {"<sprite=3> left", "<sprite=3> left", "<sprite=3> left", {{"<sprite=3> left", std::nullopt}}},
        {"<<b>x", "<x", "<x", {{"<", std::nullopt}, {"x", std::nullopt}}},
        {"</color>stray close", "stray close", "stray close", {{"stray close", std::nullopt}}},
        {"", "", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        UiWorld world;
        auto& label = RectTransform::Create("Label").GetGameObject().AddComponent<Text>();
        label.SetText(c.text);
        EXPECT_EQ(label.PlainText(), c.plain);
        EXPECT_EQ(label.VisibleText(), c.visible);
        // Guards the indexing below; as an ASSERT it ends the whole test, not just this case.
        ASSERT_EQ(label.Runs().size(), c.runs.size());
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_EQ(label.Runs()[i].text, c.runs[i].first);
            EXPECT_EQ(label.Runs()[i].color, c.runs[i].second);
        }
    }
}

TEST(TextTest, RunColoursTakeTheLabelsColourTheTagsAndTheAlphaTag) {
    UiWorld world;
    auto& label = RectTransform::Create("Label").GetGameObject().AddComponent<Text>();
    label.color = {0.2f, 0.4f, 0.6f, 1};
    label.SetText("a<color=#ff000080>b<alpha=#FF>c</color>d");
    const auto& runs = label.Runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(label.RunColor(runs[0]), (Color{0.2f, 0.4f, 0.6f, 1}));
    // The last two digits are the alpha, 0x80 = 128. In the next run the alpha tag replaces it
    // with full while the red stays.
    EXPECT_EQ(label.RunColor(runs[1]), (Color{1, 0, 0, 128 / 255.0f}));
    EXPECT_EQ(label.RunColor(runs[2]), (Color{1, 0, 0, 1}));
    EXPECT_EQ(label.RunColor(runs[3]), (Color{0.2f, 0.4f, 0.6f, 1}));

    // Without rich text the tags are shown as typed.
    label.richText = false;
    EXPECT_EQ(label.PlainText(), "a<color=#ff000080>b<alpha=#FF>c</color>d");
}

TEST(TextTest, HtmlColours) {
    EXPECT_EQ(ParseHtmlColor("#fff"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(ParseHtmlColor("#0099FF"), (Color{0, 0x99 / 255.0f, 1, 1}));
    EXPECT_EQ(ParseHtmlColor("#00000000"), (Color{0, 0, 0, 0}));
    EXPECT_EQ(ParseHtmlColor("Red"), (Color{1, 0, 0, 1}));
    // Five or ten digits are no colour, nor are digits beyond f, and a name must match as a whole,
    // so "reddish" is not red.
    for (const char* bad : {"", "#", "#12345", "#gggggg", "reddish", "#1234567890"})
        EXPECT_FALSE(ParseHtmlColor(bad)) << bad;
}

}  // namespace
}  // namespace UiTest
