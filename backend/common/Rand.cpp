/*
 * Draws numbers, characters and ids from one engine per thread. Integers, and the characters and
 * strings built on them, go through Next(), which asks Generator() for the calling thread's
 * engine; NextDouble() asks it directly. Id() turns the clock into ticks and leaves the text to
 * IdAt(), so the format can be tested with a fixed tick count.
 */
#include "backend/common/Rand.h"

#include <fmt/format.h>

#include <chrono>
#include <mutex>
#include <random>

namespace Backend::Util {

namespace {

std::mt19937_64& Generator() {
    static std::mutex seedLock;
    static std::mt19937_64 seeds{std::random_device{}()};
    // The lambda runs once per thread, on its first draw. The lock covers only the step of the
    // shared seeds engine, which all threads advance.
    thread_local std::mt19937_64 generator = [] {
        const std::lock_guard lock(seedLock);
        return std::mt19937_64{seeds()};
    }();
    return generator;
}

// 2021-01-01 00:00:00 UTC in 100 ns ticks since 1970-01-01.
constexpr std::int64_t Origin2021 = 18'628LL * 864'000'000'000LL;

}  // namespace

int Rand::Next(int min, int max) {
    if (max <= min)
        return min;
    // Widened to 64 bits because max - min can exceed an int: from -2147483648 to 2147483647 the
    // span is 4294967295. The guard above keeps it at least 1, so span - 1 cannot wrap.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    std::uniform_int_distribution<std::uint64_t> pick(0, span - 1);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(pick(Generator())));
}

double Rand::NextDouble() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(Generator());
}

char Rand::RandChar() {
    return Alphabet[static_cast<std::size_t>(Next(0, static_cast<int>(Alphabet.size())))];
}

char Rand::RandUpperChar() {
    // Relies on the capitals being the first 26 characters of Alphabet.
    return Alphabet[static_cast<std::size_t>(Next(0, 26))];
}

std::string Rand::RandString(int length) {
    std::string out;
    if (length <= 0)
        return out;
    out.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        out.push_back(RandChar());
    return out;
}

std::string Rand::Id() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(now);
    return IdAt(ticks.count() - Origin2021);
}

// The hexadecimal part is not padded, so the length varies: 255 ticks give a capital, FF and a
// capital, while -1 gives sixteen F digits between the capitals.
std::string Rand::IdAt(std::int64_t ticksSince2021) {
    // Negative only with a clock set before 2021: printed as the 64-bit two's complement, as the host does.
    return fmt::format("{}{:X}{}", RandUpperChar(), static_cast<std::uint64_t>(ticksSince2021),
                       RandUpperChar());
}

}  // namespace Backend::Util
