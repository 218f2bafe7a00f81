/*
 * Checks the JSON layer that stands between outside text and the code that reads it. Parse turns
 * text or bytes into a value, or gives none and fills in an error that says why. The member
 * readers then take one named member from an object and report it as absent, read, or present with
 * a problem. Both report trouble as text and do not throw; only Checked() turns a member's problem
 * into an exception.
 */
#include "platform/engine/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace Json = Platform::Json;
using nlohmann::json;

// `levels` arrays (or objects) inside each other, with a number at the bottom.
std::string Nested(int levels, bool objects) {
    // Nested(2, false) gives [[1]] and Nested(2, true) gives {"a":{"a":1}}, so the level count
    // equals the number of brackets that are open at the deepest point.
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += objects ? "{\"a\":" : "[";
    text += "1";
    for (int i = 0; i < levels; ++i)
        text += objects ? "}" : "]";
    return text;
}

// One array of `count` small objects.
std::string Wide(int count) {
    // Wide(2) gives [{"a":[1]},{"a":[1]}]. However large count is, the depth stays at three; only
    // the first entry goes without a comma.
    std::string text = "[";
    for (int i = 0; i < count; ++i)
        text += i ? ",{\"a\":[1]}" : "{\"a\":[1]}";
    return text + "]";
}

TEST(JsonTest, ParseRefusesNestingPastTheLimitWhateverTheContainer) {
    struct Case {
        const char* Name;
        std::string Text;
        bool Accepted;
    };
    // Both sides of the limit are tried, for arrays and for objects. The mixed case wraps MaxDepth
    // arrays in one object, which makes MaxDepth + 1 levels, so both kinds must share one count.
    const std::vector<Case> cases = {
        {"arrays at the limit", Nested(Json::MaxDepth, false), true},
        {"objects at the limit", Nested(Json::MaxDepth, true), true},
        {"arrays one past", Nested(Json::MaxDepth + 1, false), false},
        {"objects one past", Nested(Json::MaxDepth + 1, true), false},
        {"mixed one past", "{\"a\":" + Nested(Json::MaxDepth, false) + "}", false},
        // The hostile answer: far too deep to copy or print on a thread's stack.
        {"a hundred thousand levels", Nested(100'000, true), false},
        // Unclosed brackets are refused for their depth before the text is found to be truncated.
        {"unclosed and deep", std::string(100'000, '['), false},
        // Many closing objects in one list: a builder that rescans the list at each one takes a minute.
        {"wide but shallow", Wide(50'000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string error;
        const auto value = Json::Parse(c.Text, error);
        EXPECT_EQ(value.has_value(), c.Accepted) << error;
        if (!c.Accepted) {
            // The message spells out the limit, so a new MaxDepth needs a new text here too.
            EXPECT_EQ(error, "JSON nested deeper than 64 levels");
        }
    }
}

TEST(JsonTest, ParseSaysWhyTextIsNotJson) {
    // Empty, cut off, not JSON at all, a trailing comma, and a valid value followed by more text.
    // The whole input has to be a single value.
    for (const char* text : {"", "{", "<html>", "{\"a\":1,}", "[1] 2"}) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(Json::Parse(text, error));
        // rfind with position 0 can only match at the start, so this tests the prefix and leaves
        // the parser's own wording open.
        EXPECT_EQ(error.rfind("not JSON (", 0), 0u) << error;
    }
    const std::string body = R"({"a":[1,"x"]})";
    // The same content as raw bytes has to parse to the same value as the text.
    const std::vector<std::uint8_t> bytes(body.begin(), body.end());
    std::string error;
    const auto value = Json::Parse(bytes, error);
    ASSERT_TRUE(value) << error;
    EXPECT_EQ(*value, json::parse(body));
}

TEST(JsonTest, MembersAreAbsentReadOrAProblemThatNamesThem) {
    const json object = json::parse(R"({
        "text": "t", "int": 7, "whole": 12.0, "negative": -2147483648, "big": 3000000000,
        "fraction": 1.5, "huge": 1e40, "numeral": "7", "yes": true, "inner": {"x": 1}, "list": [1],
        "none": null, "Mixed": "case"
    })");
    struct Case {
        const char* Name;
        std::optional<std::string> Value;  // as JSON
        std::string Problem;
    };
    // Generic, because the readers return different member types. A case with neither Value nor
    // Problem means absent, and Present() is then false. A member of the wrong type still counts
    // as present.
    auto check = [](const auto& member, const Case& c) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(member.Problem, c.Problem);
        EXPECT_EQ(member.Present(), c.Value.has_value() || !c.Problem.empty());
        if (c.Value) {
            ASSERT_TRUE(member.Value);
            EXPECT_EQ(json(*member.Value), json::parse(*c.Value));
        } else {
            EXPECT_FALSE(member.Value);
        }
        if (c.Problem.empty()) {
            // Absence is no error for Checked(); only a problem makes it throw.
            EXPECT_NO_THROW(member.Checked());
        } else {
            EXPECT_THROW(member.Checked(), Json::MemberError);
        }
    };
    // A null member is treated just like a missing one.
    const Case texts[] = {
        {"text", "\"t\"", ""},       {"missing", std::nullopt, ""},
        {"none", std::nullopt, ""},  {"int", std::nullopt, "member \"int\" is not a text"},
        {"mixed", std::nullopt, ""},  // exact names only
    };
    for (const auto& c : texts)
        check(Json::Text(object, c.Name), c);
    // A number written as 12.0 is accepted because it is whole, and 1.5 is refused. The lowest
    // 32-bit value still fits, while 3000000000 is above 2147483647. 1e40 is reported for its
    // range, and the text "7" is not converted.
    const Case ints[] = {
        {"int", "7", ""},
        {"whole", "12", ""},
        {"negative", "-2147483648", ""},
        {"big", std::nullopt, "member \"big\" is out of range"},
        {"fraction", std::nullopt, "member \"fraction\" is not a whole number"},
        {"huge", std::nullopt, "member \"huge\" is out of range"},
        {"numeral", std::nullopt, "member \"numeral\" is not a number"},
        {"none", std::nullopt, ""},
    };
    for (const auto& c : ints)
        check(Json::Int32(object, c.Name), c);
    const Case bools[] = {
        {"yes", "true", ""},
        {"int", std::nullopt, "member \"int\" is not true or false"},
    };
    for (const auto& c : bools)
        check(Json::Bool(object, c.Name), c);

    // Compares addresses: the result points into the parsed object and is no copy, so it can be
    // used only while that object lives.
    EXPECT_EQ(Json::Object(object, "inner").Value, &object["inner"]);
    EXPECT_EQ(Json::Object(object, "list").Problem, "member \"list\" is not an object");
    EXPECT_FALSE(Json::Object(json::array(), "inner").Present()) << "not an object: nothing to find";
}

TEST(JsonTest, AnyCaseNamesPreferTheExactSpelling) {
    const json object = json::parse(R"({"ID":"upper","id":"exact","Badge":"b"})");
    // The parsed object keeps its keys sorted, with capitals first, so "ID" comes before "id". A
    // search that took the first match in any case would wrongly return "upper".
    EXPECT_EQ(Json::Text(object, "id", Json::Names::AnyCase).Value, "exact");
    EXPECT_EQ(Json::Text(object, "badge", Json::Names::AnyCase).Value, "b");
    EXPECT_FALSE(Json::Text(object, "badge").Present());
}

}  // namespace
