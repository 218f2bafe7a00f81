/*
 * Converts between 100 ns tick counts and calendar dates, and between both and ISO 8601 text.
 * Parsing runs a forward-only cursor over the text, hands the numbers to the range-checked
 * construction from parts, and adds the sub-second ticks last. Printing goes the other way,
 * splitting the ticks into whole days and a remainder within the day. Both directions share the
 * same leap-year and month-length rules, so a change there affects them together.
 */
#include "backend/common/DateTime.h"

#include <fmt/format.h>

#include <cctype>
#include <chrono>

#include "platform/engine/Time.h"

namespace Backend::Common {

namespace {

constexpr bool IsLeap(int year) {
    // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table directly, so it must already be within 1 to 12.
constexpr int DaysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Days from 0001-01-01 to the given date (proleptic Gregorian).
constexpr std::int64_t DaysBefore(int year, int month, int day) {
    // Counts completed years, so 0001-01-01 gives 0. For 1970-01-01, y is 1969 and the sum is
    // 718685 + 492 - 19 + 4 = 719162 days.
    const std::int64_t y = year - 1;
    std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    return days + day - 1;
}

struct Civil {
    int Year, Month, Day;
};

// Inverse of DaysBefore for a day count of zero or more.
Civil FromDays(std::int64_t days) {
    // 400-year cycles of 146097 days, then centuries, four-year groups and years.
    int year = 1 + static_cast<int>(days / 146097) * 400;
    days %= 146097;
    std::int64_t centuries = days / 36524;
    // The last day of a 400-year cycle, 146096, divides to 4 because the fourth century is one day
    // longer; the cap keeps it as 31 December of the cycle's last year.
    if (centuries == 4)
        centuries = 3;
    year += static_cast<int>(centuries) * 100;
    days -= centuries * 36524;
    year += static_cast<int>(days / 1461) * 4;
    days %= 1461;
    std::int64_t years = days / 365;
    // Same cap for a leap year's final day: day 1460 of a four-year group divides to 4 but belongs
    // to the fourth year.
    if (years == 4)
        years = 3;
    year += static_cast<int>(years);
    days -= years * 365;
    int month = 1;
    while (days >= DaysInMonth(year, month))
        days -= DaysInMonth(year, month++);
    return {year, month, static_cast<int>(days) + 1};
}

// Reads never rewind: a failed multi-digit read leaves the position after the digits it took, so
// callers give up on failure.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ == text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Eat(char c) {
        if (Peek() != c)
            return false;
        ++pos_;
        return true;
    }
    // Exactly n digits.
    bool Digits(int n, int& out) {
        out = 0;
        for (int i = 0; i < n; ++i) {
            // The cast matters because isdigit is undefined for negative char values.
            if (AtEnd() || !std::isdigit(static_cast<unsigned char>(text_[pos_])))
                return false;
            out = out * 10 + (text_[pos_++] - '0');
        }
        return true;
    }
    // One to seven fraction digits as ticks; further digits are read and dropped.
    bool Fraction(std::int64_t& ticks) {
        ticks = 0;
        int count = 0;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            if (count < 7)
                ticks = ticks * 10 + (text_[pos_] - '0');
            ++count;
            ++pos_;
        }
        if (count == 0)
            return false;
        // Scales short fractions up to ticks: ".25" reads 25, then five zeros make 2500000.
        for (int i = count; i < 7; ++i)
            ticks *= 10;
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond) {
    // The month is checked before the day, since DaysInMonth relies on it.
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    if (millisecond < 0 || millisecond > 999)
        return std::nullopt;
    return DateTime{DaysBefore(year, month, day) * TicksPerDay + hour * TicksPerHour +
                    minute * TicksPerMinute + second * TicksPerSecond + millisecond * TicksPerMillisecond};
}

std::optional<DateTime> DateTime::Parse(std::string_view iso8601) {
    Cursor c(iso8601);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    if (!c.Digits(4, year) || !c.Eat('-') || !c.Digits(2, month) || !c.Eat('-') || !c.Digits(2, day))
        return std::nullopt;
    if (c.Eat('T') || c.Eat(' ')) {
        if (!c.Digits(2, hour) || !c.Eat(':') || !c.Digits(2, minute))
            return std::nullopt;
        if (c.Eat(':')) {
            if (!c.Digits(2, second))
                return std::nullopt;
            if ((c.Eat('.') || c.Eat(',')) && !c.Fraction(fraction))
                return std::nullopt;
        }
        // The zone is read and dropped: the clock value is kept as written.
        if (!c.Eat('Z') && (c.Peek() == '+' || c.Peek() == '-')) {
            c.Eat(c.Peek());
            int offsetHours = 0, offsetMinutes = 0;
            if (!c.Digits(2, offsetHours))
                return std::nullopt;
            // The colon is optional, so "+02", "+0200" and "+02:00" all pass.
            c.Eat(':');
            if (!c.AtEnd() && !c.Digits(2, offsetMinutes))
                return std::nullopt;
            if (offsetHours > 14 || offsetMinutes > 59)
                return std::nullopt;
        }
    }
    // Leftover text rejects the whole input, including a zone after a bare date.
    if (!c.AtEnd())
        return std::nullopt;
    auto value = FromParts(year, month, day, hour, minute, second);
    if (!value)
        return std::nullopt;
    // The fraction stays below one second, so even 23:59:59.9999999 on 9999-12-31 lands exactly on
    // MaxTicks.
    value->Ticks += fraction;
    return value;
}

std::string DateTime::ToString() const {
    // FromDays needs a non-negative count, so out-of-range ticks are reported as text instead.
    if (Ticks < 0 || Ticks > MaxTicks)
        return fmt::format("(ticks {} out of range)", Ticks);
    const Civil date = FromDays(Ticks / TicksPerDay);
    const std::int64_t inDay = Ticks % TicksPerDay;
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", date.Year, date.Month, date.Day,
                                   inDay / TicksPerHour, inDay % TicksPerHour / TicksPerMinute,
                                   inDay % TicksPerMinute / TicksPerSecond);
    std::int64_t fraction = inDay % TicksPerSecond;
    if (fraction != 0) {
        std::string digits = fmt::format("{:07}", fraction);
        // Ends because the fraction is nonzero; "2500000" becomes "25".
        while (digits.back() == '0')
            digits.pop_back();
        text += "." + digits;
    }
    return text;
}

DateTime DateTime::UtcNow() {
    const auto sinceEpoch = Platform::Time::UtcNow().time_since_epoch();
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, TicksPerSecond>>>(
            sinceEpoch);
    return FromUnixTicks(ticks.count()).value_or(MinValue());
}

}  // namespace Backend::Common
