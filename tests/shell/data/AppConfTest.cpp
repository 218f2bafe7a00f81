/*
 * Checks three small configuration pieces: the reader that turns JSON into optional bundle entries
 * per platform, the content path variables, and the numbers and names of environments. The JSON
 * tests call a static reader that returns a result or fills an error text, so they need no engine.
 * The path variables belong to the running engine, so those tests open an EngineScope before
 * touching them and rely on its end to drop what they wrote.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "shell/data/AppConf.h"
#include "shell/data/AssetBundlesInfo.h"
#include "shell/data/ContentPathVars.h"

namespace Harrowlane {
namespace {

using Entry = AssetBundlesInfo::Entry;

// A template, so it takes whatever type each platform field holds, provided an Entry can be built
// from it. An absent value stays absent instead of becoming an empty Entry, which keeps "not
// named" and "named without texts" apart in the comparisons.
template <class E>
std::optional<Entry> AsEntry(const std::optional<E>& e) {
    if (!e)
        return std::nullopt;
    return Entry(*e);
}

struct BundlesCase {
    // Becomes part of the generated test's name, so it must be unique in the list and hold only
    // letters and digits.
    const char* Name;
    const char* Json;
    // Filled by position in the case list: iOS, Android, Windows, macOS. All four share one type,
    // so swapped values would still compile and only show up as failed comparisons.
    std::optional<Entry> Ios, Android, Windows, Osx;
};

class AssetBundlesRead : public testing::TestWithParam<BundlesCase> {};

TEST_P(AssetBundlesRead, FillsTheEntriesItNames) {
    const BundlesCase& c = GetParam();
    std::string error;
    const auto info = AssetBundlesInfo::FromJson(c.Json, &error);
    // Stops the test here on a refused text, because the lines below dereference the result.
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(AsEntry(info->ios), c.Ios);
    EXPECT_EQ(AsEntry(info->android), c.Android);
    EXPECT_EQ(AsEntry(info->windows), c.Windows);
    EXPECT_EQ(AsEntry(info->osx), c.Osx);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetBundlesRead,
    testing::Values(BundlesCase{"EmptyObjectGivesFourAbsentEntries", "{}", {}, {}, {}, {}},
                    BundlesCase{"AllFour",
                                R"({"ios":{"id":"i1","badge":"b1"},"android":{"id":"a1","badge":"b2"},)"
                                R"("windows":{"id":"w1","badge":"b3"},"osx":{"id":"o1","badge":"b4"}})",
                                Entry{"i1", "b1"}, Entry{"a1", "b2"}, Entry{"w1", "b3"}, Entry{"o1", "b4"}},
                    BundlesCase{"OtherLetterCaseFillsTheSameFields",
                                R"({"Android":{"ID":"a","BADGE":"123"}})",
                                {},
                                Entry{"a", "123"},
                                {},
                                {}},
                    BundlesCase{"ExactSpellingWinsOverAnotherCase",
                                R"({"android":{"ID":"upper","id":"exact"}})",
                                {},
                                Entry{"exact", ""},
                                {},
                                {}},
                    BundlesCase{"UndeclaredMembersIgnored",
                                R"({"linux":{"id":"l"},"android":{"id":"a","extra":5},"version":2})",
                                {},
                                Entry{"a", ""},
                                {},
                                {}},
                    BundlesCase{"MissingTextsStayEmpty", R"({"windows":{}})", {}, {}, Entry{"", ""}, {}},
                    BundlesCase{"NullEntryStaysAbsent",
                                R"({"osx":null,"ios":{"id":null,"badge":"b"}})",
                                Entry{"", "b"},
                                {},
                                {},
                                {}}),
    [](const testing::TestParamInfo<BundlesCase>& info) { return info.param.Name; });

TEST(AssetBundlesInfoTest, MalformedTextsAreRefusedWithAReason) {
    const std::vector<const char*> texts = {
        "",                              // nothing at all
        "{",                             // truncated
        "[]",                            // not an object
        "\"{}\"",                        // a text, not an object
        R"({"android":"a"})",            // entry not an object
        R"({"android":{"id":5}})",       // id not a text
        R"({"windows":{"badge":[1]}})",  // badge not a text
    };
    for (const char* text : texts) {
        // Declared inside the loop so each text must produce its own reason; one left by an
        // earlier text would otherwise satisfy the check.
        std::string error;
        EXPECT_FALSE(AssetBundlesInfo::FromJson(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Remote configuration is outside text: a hostile depth is refused while it is read.
    std::string deep = R"({"android":{"id":)";
    // Opens 100,000 arrays and closes none, so the text is both too deep and truncated.
    for (int i = 0; i < 100'000; ++i)
        deep += "[";
    std::string error;
    EXPECT_FALSE(AssetBundlesInfo::FromJson(deep, &error));
    // The exact message matters: a plain refusal could also come from the missing brackets at the
    // end, while this one shows the depth limit stopped the reading first.
    EXPECT_EQ(error, "JSON nested deeper than 64 levels");
}

TEST(ContentPathVarsTest, ReadPlaceholdersUntilSet) {
    {
        // Lives in its own block so that it is destroyed before the second engine below is
        // created.
        Platform::EngineScope engine;
        EXPECT_EQ(ContentPathVars::BUCKET(), "bucket");
        EXPECT_EQ(ContentPathVars::BADGE(), "badge");
        // The accessor returns a reference to the stored value, so assigning to the call changes
        // what later calls read.
        ContentPathVars::BUCKET() = "eu-content";
        ContentPathVars::BADGE() = "release";
        EXPECT_EQ(ContentPathVars::BUCKET(), "eu-content");
        EXPECT_EQ(ContentPathVars::BADGE(), "release");
    }
    // The next engine does not see the previous one's values.
    Platform::EngineScope engine;
    EXPECT_EQ(ContentPathVars::BUCKET(), "bucket");
    EXPECT_EQ(ContentPathVars::BADGE(), "badge");
}

// The provider the content library asks: only the two names, and only values that stay one folder of
// the content server's path.
TEST(ContentPathVarsTest, VariablesAreSinglePathSegments) {
    Platform::EngineScope engine;
    struct Case {
        const char* value;
        bool segment;
    };
    // Dots are refused only as the whole value "." or "..", which a path would resolve to a
    // folder; "..." and "1.4.0" are ordinary names. An escaped "%2e%2e" fails too, as does
    // anything outside ASCII.
    const std::vector<Case> cases{
        {"eu-content_2", true}, {"1.4.0", true},   {"...", true},   {"", false},
        {".", false},           {"..", false},     {"a/b", false},  {"a\\b", false},
        {"a b", false},         {"%2e%2e", false}, {"a\nb", false}, {"caf\xc3\xa9", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ContentPathVars::IsPathSegment(c.value), c.segment);
        // Storing does not validate. With "a/b" the assignment succeeds, and it is the lookup by
        // name below that answers nullopt; "1.4.0" comes back unchanged.
        ContentPathVars::BUCKET() = c.value;
        EXPECT_EQ(ContentPathVars::Variable("BUCKET"),
                  c.segment ? std::optional<std::string>(c.value) : std::nullopt);
    }
    ContentPathVars::BADGE() = "140";
    EXPECT_EQ(ContentPathVars::Variable("BADGE"), "140");
    // Names match by exact letter case, and an unknown name gives nullopt rather than an empty
    // text.
    EXPECT_EQ(ContentPathVars::Variable("bucket"), std::nullopt);
    EXPECT_EQ(ContentPathVars::Variable("HOME"), std::nullopt);
}

// The numbers are pinned along with the names, so reordering the enumerators fails here. A value
// with no enumerator, such as 7, is named by its decimal digits.
TEST(AppConfTest, EnvironmentNamesAndNumbers) {
    struct Case {
        AppEnvironment Value;
        int Number;
        const char* Name;
    };
    const std::vector<Case> cases = {
        {AppEnvironment::Dev, 0, "Dev"},
        {AppEnvironment::Stage, 1, "Stage"},
        {AppEnvironment::Prod, 2, "Prod"},
        {static_cast<AppEnvironment>(7), 7, "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.Value), c.Number);
        EXPECT_EQ(AppEnvironmentName(c.Value), c.Name);
    }
}

}  // namespace
}  // namespace Harrowlane
