/*
 * Checks how story variables held as JSON text become a lookup object, and what each typed getter
 * gives for each kind of value. Parse reports no failure: text that is broken, has no object at
 * its root or is nested too deeply becomes an empty object, so a caller meets absent values
 * instead of an error. The getters convert between booleans, numbers and texts where the table
 * below allows it and otherwise return an empty optional.
 */
#include "backend/data/StoryVariables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Backend::Gloamkin::Data {
namespace {

TEST(StoryVariablesTest, MalformedTextReadsAsEmpty) {
    // Valid JSON such as 42, null or [1, 2] stands next to broken text because the root has to be
    // an object. The string with a zero byte is given its length of 9; built from the pointer
    // alone it would end before that byte.
    const std::vector<std::string> texts{"",
                                         "   ",
                                         "{",
                                         "{\"a\": }",
                                         "[1, 2]",
                                         "\"text\"",
                                         "42",
                                         "null",
                                         "true",
                                         "{\"a\": 1} trailing",
                                         std::string("{\"a\"\0: 1}", 9),
                                         "\xff\xfe",
                                         std::string(10000, '[')};
    for (const auto& text : texts) {
        const auto vars = StoryVariables::Parse(text);
        // Cut to 20 characters so that the 10,000 brackets do not flood the test output.
        EXPECT_TRUE(vars.Empty()) << text.substr(0, 20);
        EXPECT_FALSE(vars.GetInt("a")) << text.substr(0, 20);
    }
    EXPECT_TRUE(StoryVariables::ParseOrEmpty(std::optional<std::string>()).Empty());
    EXPECT_EQ(StoryVariables::Parse("{\"a\": 1, \"b\": {}}").Size(), 2u);
}

TEST(StoryVariablesTest, TextNestedTooDeepReadsAsEmpty) {
    // Well-formed, but every copy or comparison of it would recurse 100,000 times.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "{\"a\":";
    // Closes every brace opened above, which leaves depth as the reason for the empty result.
    deep += "1" + std::string(100000, '}');
    EXPECT_TRUE(StoryVariables::Parse(deep).Empty());
}

TEST(StoryVariablesTest, Conversions) {
    const auto vars = StoryVariables::Parse(R"({
        "t": true, "f": false, "one": 1, "zero": 0, "neg": -3, "half": 2.5, "odd": 3.5, "big": 4294967296,
        "huge": 1e300, "text": "^hello", "digits": "12", "signed": "-7", "plus": "+8", "junk": "12a",
        "True": "TRUE", "no": "False", "empty": "", "obj": {"^->": "exit"}, "arr": [1], "nil": null,
        "minInt": -2147483648, "maxInt": 2147483647, "overInt": 2147483648
    })");
    struct Case {
        const char* name;
        std::optional<bool> asBool;
        std::optional<std::int32_t> asInt;
        std::optional<std::string> asText;
        bool isObject;
    };
    // A number converts to a boolean by being nonzero, even beyond int32: 4294967296 gives true
    // but no integer. Texts differ: "12" gives the integer 12 but no boolean, and "TRUE" gives a
    // boolean but no integer. Lists and null give nothing from these getters, just like a missing
    // name.
    const std::vector<Case> cases{
        {"t", true, 1, "true", false},
        {"f", false, 0, "false", false},
        {"one", true, 1, "1", false},
        {"zero", false, 0, "0", false},
        {"neg", true, -3, "-3", false},
        // Fractions round half to even.
        {"half", true, 2, "2.5", false},
        {"odd", true, 4, "3.5", false},
        {"big", true, std::nullopt, "4294967296", false},
        {"huge", true, std::nullopt, "1e+300", false},
        {"text", std::nullopt, std::nullopt, "^hello", false},
        {"digits", std::nullopt, 12, "12", false},
        {"signed", std::nullopt, -7, "-7", false},
        {"plus", std::nullopt, 8, "+8", false},
        {"junk", std::nullopt, std::nullopt, "12a", false},
        {"True", true, std::nullopt, "TRUE", false},
        {"no", false, std::nullopt, "False", false},
        {"empty", std::nullopt, std::nullopt, "", false},
        {"obj", std::nullopt, std::nullopt, std::nullopt, true},
        {"arr", std::nullopt, std::nullopt, std::nullopt, false},
        {"nil", std::nullopt, std::nullopt, std::nullopt, false},
        {"minInt", true, -2147483647 - 1, "-2147483648", false},
        {"maxInt", true, 2147483647, "2147483647", false},
        {"overInt", true, std::nullopt, "2147483648", false},
        {"missing", std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vars.GetBool(c.name), c.asBool) << c.name;
        EXPECT_EQ(vars.GetInt(c.name), c.asInt) << c.name;
        EXPECT_EQ(vars.GetText(c.name), c.asText) << c.name;
        EXPECT_EQ(vars.GetObject(c.name).has_value(), c.isObject) << c.name;
    }
    // A nested object answers the same getters as the outer one.
    EXPECT_EQ(vars.GetObject("obj")->GetText("^->"), std::optional<std::string>("exit"));
    // Names are exact.
    EXPECT_FALSE(vars.Has("T"));
    EXPECT_TRUE(vars.Has("True"));
}

}  // namespace
}  // namespace Backend::Gloamkin::Data
