#pragma once
// Random values and identifiers. Each thread draws from its own generator, seeded on first use from
// one shared generator under a lock, so threads never contend after that and never share a sequence.
#include <cstdint>
#include <string>
#include <string_view>

namespace Backend::Util {

struct Rand {
    static constexpr std::string_view Alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

    // From min inclusive to max exclusive; min when the range is empty.
    static int Next(int min, int max);
    // From 0 inclusive to 1 exclusive.
    static double NextDouble();
    static int Between(int min, int max) { return Next(min, max); }
    static double Between(double min, double max) { return min + (max - min) * NextDouble(); }
    static float Between(float min, float max) {
        return static_cast<float>(min + (max - min) * NextDouble());
    }
    static bool Coin() { return Next(0, 2) == 1; }

    static char RandChar();
    static char RandUpperChar();
    static std::string RandString(int length);
    static std::string ShortId() { return RandString(8); }
    static std::string Token() { return RandString(64); }
    // A capital, the 100 ns ticks since 2021-01-01 00:00 UTC in upper-case hexadecimal, another capital.
    static std::string Id();
    // The same with the tick count given (for tests).
    static std::string IdAt(std::int64_t ticksSince2021);
};

}  // namespace Backend::Util
