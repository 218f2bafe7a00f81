/*
 * Checks that version texts of two to four numbers are read, printed and ordered. The parse table
 * compares through ToString, so it covers reading and printing together; the other tests look at
 * the components and at the comparison operators.
 */
#include "platform/engine/Version.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Platform::Version;

struct ParseCase {
    std::string text;
    std::optional<std::string> read;  // ToString of the result; none when refused
};

TEST(VersionTest, ReadsTwoToFourWholeNumbersAndRefusesTheRest) {
    // Outer white space is dropped and leading zeros vanish, so 007.10 prints as 7.10. The largest
    // component is 2147483647, and one more is refused instead of wrapping. The last text is built
    // with an explicit length, which keeps its embedded zero character in the string.
    const std::vector<ParseCase> cases{
        {"2.5", "2.5"},
        {"2.0.1", "2.0.1"},
        {"1.4.2.7", "1.4.2.7"},
        {"0.0", "0.0"},
        {"007.10", "7.10"},
        {" 3.1\n", "3.1"},
        {"2147483647.0", "2147483647.0"},
        {"2", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1..2", std::nullopt},
        {"1.2.", std::nullopt},
        {".1.2", std::nullopt},
        {"1.-2", std::nullopt},
        {"+1.2", std::nullopt},
        {"1.2a", std::nullopt},
        {"v1.2", std::nullopt},
        {"1. 2", std::nullopt},
        {"1.2 .3", std::nullopt},
        {"2147483648.0", std::nullopt},
        {"1.99999999999999999999", std::nullopt},
        {std::string("1.2\0", 4), std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = Version::Parse(c.text);
        ASSERT_EQ(v.has_value(), c.read.has_value()) << '"' << c.text << '"';
        if (v) {
            EXPECT_EQ(v->ToString(), *c.read) << '"' << c.text << '"';
        }
    }
}

TEST(VersionTest, NamesTheComponents) {
    const auto v = Version::Parse("3.14.15.92");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->Major, 3);
    EXPECT_EQ(v->Minor, 14);
    EXPECT_EQ(v->Build, 15);
    EXPECT_EQ(v->Revision, 92);
    const auto two = Version::Parse("3.14");
    ASSERT_TRUE(two.has_value());
    // A component that was not written is absent, which is not the same as zero; the ordering test
    // relies on that difference.
    EXPECT_FALSE(two->Build.has_value());
    EXPECT_FALSE(two->Revision.has_value());
}

TEST(VersionTest, OrdersComponentByComponentWithAbsentBelowPresent) {
    // The result is dereferenced unchecked, so pass only texts that parse.
    const auto v = [](const char* text) { return *Version::Parse(text); };
    EXPECT_LT(v("2.0.1"), v("2.5"));
    EXPECT_LT(v("1.9"), v("2.0.1"));
    EXPECT_LT(v("2.10"), v("10.2"));  // numbers, not texts
    EXPECT_LT(v("2.5"), v("2.5.0"));
    EXPECT_LT(v("2.5.0"), v("2.5.0.0"));
    EXPECT_EQ(v("02.5"), v("2.5"));
}

}  // namespace
