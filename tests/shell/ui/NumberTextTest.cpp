/*
 * Pins the exact text that numbers and time spans turn into, row by row, including negative values
 * and the smallest 64-bit integer, whose size does not fit the signed type.
 */
#include "shell/ui/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using Backend::Common::DateTime;
using Harrowlane::Core::UI::NumberText;

namespace {

TEST(NumberTextTest, Padded) {
    struct Case {
        std::int64_t value;
        int digits;
        std::string text;
    };
    // The digit count is a minimum that leaves out the sign: -5 in 2 digits gives "-05", while 123
    // is not cut.
    const Case cases[] = {
        {0, 2, "00"},
        {5, 2, "05"},
        {59, 2, "59"},
        {123, 2, "123"},
        {-5, 2, "-05"},
        {7, 0, "7"},  // digits below 1 count as 1
        {std::numeric_limits<std::int64_t>::min(), 2, "-9223372036854775808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::Padded(c.value, c.digits), c.text) << c.value << " in " << c.digits;
}

TEST(NumberTextTest, Span) {
    constexpr std::int64_t s = DateTime::TicksPerSecond;
    struct Case {
        std::int64_t ticks;
        std::string text;
    };
    // Days take at least two digits and grow as needed; the sign is dropped.
    const Case cases[] = {
        {0, "00.00:00:00"},
        {s - 1, "00.00:00:00"},  // a fraction of a second is dropped, not rounded up
        {59 * s, "00.00:00:59"},
        {DateTime::TicksPerDay - s, "00.23:59:59"},
        {3 * DateTime::TicksPerDay + 4 * DateTime::TicksPerHour + 5 * DateTime::TicksPerMinute + 6 * s,
         "03.04:05:06"},
        {123 * DateTime::TicksPerDay, "123.00:00:00"},
        {-(DateTime::TicksPerHour + s), "00.01:00:01"},  // a span already over shows its size
        {std::numeric_limits<std::int64_t>::min(), "10675199.02:48:05"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberText::Span(c.ticks), c.text) << c.ticks;

    // From 28 February 22:30:15 one day leads to the 29th, and 1:29:45 more to midnight on 1
    // March.
    const DateTime end = *DateTime::FromParts(2024, 3, 1);
    const DateTime now = *DateTime::FromParts(2024, 2, 28, 22, 30, 15);
    EXPECT_EQ(NumberText::Span(end, now), "01.01:29:45");  // across a leap day
}

}  // namespace
