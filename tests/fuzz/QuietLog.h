#pragma once
// Fuzz targets feed hostile input on purpose, so nearly every run logs an error; written out, the lines
// would cost more than the work under test. The fuzzer looks for crashes, not lines.
#include <spdlog/spdlog.h>

namespace FuzzSupport {

inline void QuietLog() {
    static const bool quiet = [] {
        spdlog::set_level(spdlog::level::off);
        return true;
    }();
    (void)quiet;
}

}  // namespace FuzzSupport
