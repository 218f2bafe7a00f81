#pragma once
// The UTC time the screens count down against: the wall clock when first asked, plus the engine's
// unscaled time since then, so a test stepping the manual clock moves it frame by frame. SetUtcNow pins
// it to a given instant (tests). Main thread only.
#include "backend/common/DateTime.h"

struct UtcClock {
    static Backend::Common::DateTime UtcNow();
    static void SetUtcNow(Backend::Common::DateTime now);
};
