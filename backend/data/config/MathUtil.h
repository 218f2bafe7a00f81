#pragma once
// Small numeric helpers shared by the game formulas.
#include <cstdint>

namespace Backend::Gloamkin::Data::Util {

struct MathUtil {
    // Nearest int32, halves to the even neighbour. NaN gives 0; values beyond the int32 range give
    // the nearest bound.
    static std::int32_t RoundToInt(double value);
    // The smaller of `max` and (the larger of `x` and `min`).
    static std::int32_t Clamp(std::int32_t x, std::int32_t min, std::int32_t max);
    // floor(value) as int32: NaN gives 0, values beyond the int32 range give the nearest bound.
    static std::int32_t FloorToInt(double value);
    // 32-bit two's-complement arithmetic that wraps instead of overflowing.
    static constexpr std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }
    static constexpr std::int32_t WrapSub(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    }
    static constexpr std::int32_t WrapMul(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
    }
};

}  // namespace Backend::Gloamkin::Data::Util
