#pragma once
// Numbers as the screens show them: a fixed count of decimals ("0.00" shows 0.5 as "0.50"), halves
// rounded away from zero, as players of the game have always seen them. Not a number or an infinity
// shows as 0.
#include <cstdint>
#include <string>

#include "backend/common/DateTime.h"

namespace Harrowlane::Core::UI {

struct NumberText {
    // decimals is clamped to 0..9.
    static std::string Fixed(double value, int decimals);
    // A whole number in at least `digits` digits, zeros in front ("00": 5 shows as "05", 123 as "123",
    // -5 as "-05"). digits is clamped to 1..20.
    static std::string Padded(std::int64_t value, int digits);
    // A length of time as "dd.hh:mm:ss": days in two digits or more, then hours, minutes and whole
    // seconds in two; no sign (a span already over reads as its size), fractions of a second dropped.
    static std::string Span(std::int64_t ticks);
    // The span from `from` to `to`, as above.
    static std::string Span(Backend::Common::DateTime to, Backend::Common::DateTime from);
};

}  // namespace Harrowlane::Core::UI
