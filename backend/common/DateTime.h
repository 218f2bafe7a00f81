#pragma once
// A calendar date-time as the server stores it: 100 ns ticks since 0001-01-01 00:00:00, no time zone.
// The default value is the smallest representable date-time ("never set").
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Backend::Common {

struct DateTime {
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01 00:00:00

    std::int64_t Ticks = 0;

    static constexpr DateTime MinValue() { return {0}; }
    static constexpr DateTime MaxValue() { return {MaxTicks}; }
    static constexpr DateTime UnixEpoch() { return {UnixEpochTicks}; }
    // Ticks relative to 1970-01-01; nothing when the result lies outside the representable range.
    static constexpr std::optional<DateTime> FromUnixTicks(std::int64_t ticks) {
        if (ticks < -UnixEpochTicks || ticks > MaxTicks - UnixEpochTicks)
            return std::nullopt;
        return DateTime{ticks + UnixEpochTicks};
    }
    constexpr std::int64_t UnixTicks() const { return Ticks - UnixEpochTicks; }
    // Now, from the engine's calendar clock (Platform::Time::UtcNow), so the manual clock moves it.
    static DateTime UtcNow();

    // Calendar parts (proleptic Gregorian).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);
    // ISO 8601: "2021-01-01", "2021-01-01T00:00:01", fractions up to 7 digits, an optional "Z" or
    // offset (read and dropped: the clock value is kept as written). Nothing on malformed text.
    static std::optional<DateTime> Parse(std::string_view iso8601);
    // "2021-01-01T00:00:01.25" style: fraction digits only as far as needed.
    std::string ToString() const;

    friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;
};

}  // namespace Backend::Common
