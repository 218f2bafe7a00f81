/*
 * Checks a date and time held as a count of ticks from the first day of year 1: building it from
 * parts, reading it from text and writing it back. The first two tests walk tables in which an
 * empty optional stands for refused input. The later ones pin the text at both ends of the range
 * and around the Unix epoch, then send dates through FromParts, ToString and Parse to show that
 * the three agree.
 */
#include "backend/common/DateTime.h"

#include <gtest/gtest.h>

namespace {

using Backend::Common::DateTime;

TEST(DateTimeTest, FromParts) {
    struct Case {
        std::string name;
        std::optional<DateTime> got;
        std::optional<std::int64_t> ticks;
    };
    // A tick is 100 ns, so 10,000 make a millisecond and 23:59:59.999 lies 9,999 ticks below
    // MaxTicks, whose fraction is .9999999. The year 1900 divides by 100 but not by 400 and has no
    // 29 February; 2000 has one. Parts out of range are refused, not carried over: month 13 does
    // not become the next January.
    const std::vector<Case> cases = {
        {"first day", DateTime::FromParts(1, 1, 1), 0},
        {"unix epoch", DateTime::FromParts(1970, 1, 1), DateTime::UnixEpochTicks},
        {"2021", DateTime::FromParts(2021, 1, 1), 637'450'560'000'000'000},
        {"leap day", DateTime::FromParts(2024, 2, 29, 12), 638'448'048'000'000'000},
        {"last millisecond", DateTime::FromParts(9999, 12, 31, 23, 59, 59, 999), DateTime::MaxTicks - 9'999},
        {"no leap day in 1900", DateTime::FromParts(1900, 2, 29), std::nullopt},
        {"leap day in 2000", DateTime::FromParts(2000, 2, 29), 630'873'792'000'000'000},
        {"month 13", DateTime::FromParts(2021, 13, 1), std::nullopt},
        {"day 0", DateTime::FromParts(2021, 1, 0), std::nullopt},
        {"year 0", DateTime::FromParts(0, 1, 1), std::nullopt},
        {"year 10000", DateTime::FromParts(10000, 1, 1), std::nullopt},
        {"hour 24", DateTime::FromParts(2021, 1, 1, 24), std::nullopt},
        {"negative second", DateTime::FromParts(2021, 1, 1, 0, 0, -1), std::nullopt},
        {"millisecond 1000", DateTime::FromParts(2021, 1, 1, 0, 0, 0, 1000), std::nullopt},
    };
    for (const auto& c : cases) {
        // Presence is asserted first because c.got is dereferenced below. A mismatch ends the
        // whole test, so the cases after it do not run.
        ASSERT_EQ(c.got.has_value(), c.ticks.has_value()) << c.name;
        if (c.ticks) {
            EXPECT_EQ(c.got->Ticks, *c.ticks) << c.name;
        }
    }
}

TEST(DateTimeTest, ParseAndToString) {
    struct Case {
        std::string text;
        std::optional<std::string> normalised;  // nothing: rejected
    };
    // A missing time reads as midnight and missing seconds as 0, but an hour without minutes is
    // refused. Digits past the seventh are cut, not rounded: .123456789 gives .1234567. An offset
    // must be in range, yet it does not shift the time: 08:30 at +02:00 stays 08:30.
    const std::vector<Case> cases = {
        {"2021-01-01", "2021-01-01T00:00:00"},
        {"2021-01-01T00:00:01", "2021-01-01T00:00:01"},
        {"2021-01-01 10:20", "2021-01-01T10:20:00"},
        {"2021-06-15T08:30:00.25", "2021-06-15T08:30:00.25"},
        {"2021-06-15T08:30:00.1234567", "2021-06-15T08:30:00.1234567"},
        {"2021-06-15T08:30:00.123456789", "2021-06-15T08:30:00.1234567"},
        {"2021-06-15T08:30:00Z", "2021-06-15T08:30:00"},
        {"2021-06-15T08:30:00+02:00", "2021-06-15T08:30:00"},
        {"2021-06-15T08:30:00.5-0530", "2021-06-15T08:30:00.5"},
        {"0001-01-01T00:00:00", "0001-01-01T00:00:00"},
        {"9999-12-31T23:59:59.9999999", "9999-12-31T23:59:59.9999999"},
        {"", std::nullopt},
        {"2021-1-01", std::nullopt},
        {"2021-02-30", std::nullopt},
        {"2021-01-01T25:00:00", std::nullopt},
        {"2021-01-01T10", std::nullopt},
        {"2021-01-01T10:00:00.", std::nullopt},
        {"2021-01-01T10:00:00+99:00", std::nullopt},
        {"2021-01-01x", std::nullopt},
        {"abcd-ef-gh", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = DateTime::Parse(c.text);
        ASSERT_EQ(parsed.has_value(), c.normalised.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(parsed->ToString(), *c.normalised) << c.text;
        }
    }
}

TEST(DateTimeTest, ToStringOfTheLimits) {
    EXPECT_EQ(DateTime::MinValue().ToString(), "0001-01-01T00:00:00");
    EXPECT_EQ(DateTime::MaxValue().ToString(), "9999-12-31T23:59:59.9999999");
    EXPECT_EQ(DateTime{DateTime::UnixEpochTicks - 1}.ToString(), "1969-12-31T23:59:59.9999999");
    // 10,000 ticks are 0.0010000 s; the trailing zeros are dropped, which leaves .001.
    EXPECT_EQ(DateTime{DateTime::UnixEpochTicks + 10'000}.ToString(), "1970-01-01T00:00:00.001");
    // Outside the calendar: a readable text instead of garbage.
    EXPECT_NE(DateTime{-1}.ToString().find("out of range"), std::string::npos);
}

TEST(DateTimeTest, EveryDayOfALeapCycleRoundTrips) {
    for (int year : {1, 4, 100, 1900, 2000, 2023, 2024, 9999}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= 31; ++day) {
                // Days that a month lacks come back empty and are skipped, so 2023 gives 365
                // checks and 2024 gives 366. The 16 ms must be written as .016; without the
                // leading zero they would read back as 160 ms.
                const auto t = DateTime::FromParts(year, month, day, 13, 14, 15, 16);
                if (!t)
                    continue;
                const auto text = t->ToString();
                // Both sides are optionals and t holds a value here, so a refused text fails just
                // as a wrong time does.
                EXPECT_EQ(DateTime::Parse(text), t) << text;
            }
        }
    }
}

}  // namespace
