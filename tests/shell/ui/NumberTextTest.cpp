#include "shell/ui/NumberText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace Harrowlane::Core::UI {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// No space before the sign, halves away from zero, no separators.
TEST(NumberTextTest, PercentShowsTheShareWithTheSignRightAfterTheNumber) {
    struct Case {
        double value;
        int decimals;
        std::string text;
    };
    const Case cases[] = {
        {1.5, 0, "150%"},   {0, 0, "0%"},         {0.005, 0, "1%"},      {-0.004, 0, "0%"},
        {-1.5, 0, "-150%"}, {0.1234, 1, "12.3%"}, {123.45, 0, "12345%"}, {kNaN, 0, "0%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberText::Percent(c.value, c.decimals), c.text);
    }
}

TEST(NumberTextTest, ShortestReadsBackAsTheSameNumber) {
    struct Case {
        double value;
        std::string text;
    };
    const Case cases[] = {
        {1.5, "1.5"},
        {2, "2"},
        {0, "0"},
        {-0.0, "0"},
        {0.1, "0.1"},
        {-2.25, "-2.25"},
        {100, "100"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {1.5e21, "1.5E+21"},
        {kNaN, "0"},
        {kInf, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NumberText::Shortest(c.value), c.text);
    }
}

}  // namespace
}  // namespace Harrowlane::Core::UI
