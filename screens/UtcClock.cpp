/*
 * Computes the time as an anchor instant plus the engine time elapsed since it was taken. The
 * system clock is read when there is no anchor yet or the engine time has gone back.
 */
#include "screens/UtcClock.h"

#include <chrono>
#include <cmath>
#include <optional>

#include "platform/engine/Time.h"

namespace {

struct Anchor {
    Backend::Common::DateTime at;
    double unscaled = 0;
};
std::optional<Anchor> anchor;

Backend::Common::DateTime WallClock() {
    using namespace std::chrono;
    // Ticks here are 100 ns long, ten to a microsecond.
    const auto ticks = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() * 10;
    return Backend::Common::DateTime::FromUnixTicks(ticks).value_or(Backend::Common::DateTime::UnixEpoch());
}

}  // namespace

Backend::Common::DateTime UtcClock::UtcNow() {
    const double unscaled = Platform::Time::realtimeSinceStartup();
    // A new engine restarts its clock: the anchor taken in an earlier one no longer counts from there.
    if (!anchor || unscaled < anchor->unscaled)
        anchor = Anchor{WallClock(), unscaled};
    // Rounds to the nearest tick, as the engine time is a fraction of seconds.
    const auto elapsed = static_cast<std::int64_t>(
        std::llround((unscaled - anchor->unscaled) * Backend::Common::DateTime::TicksPerSecond));
    return {std::min(anchor->at.Ticks + elapsed, Backend::Common::DateTime::MaxTicks)};
}

// The pinned time keeps running: two engine seconds later UtcNow gives now plus two seconds.
void UtcClock::SetUtcNow(Backend::Common::DateTime now) {
    anchor = Anchor{now, Platform::Time::realtimeSinceStartup()};
}
