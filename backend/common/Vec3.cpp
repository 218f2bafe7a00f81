/*
 * Implements value semantics and text for float positions. Equals() and GetHashCode() go through
 * FloatEquals() and FloatHash(), which must agree on zeros and NaN so that equal vectors hash
 * alike. ToString() joins three FloatToString() results, and that function rebuilds the shortest
 * digits into plain or exponent notation. The lengths and comparisons rest on a squared sum in
 * single precision.
 */
#include "backend/common/Vec3.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace Backend::Common::Data {

namespace {

// Digits that guarantee any float reads back; shorter numbers up to this many integer digits stay plain.
constexpr int kFloatRoundTripDigits = 9;

// Values that FloatEquals() calls equal must give one hash here. NaN has many bit patterns, so
// they are all folded into a single number; other values use their own bits.
std::int32_t FloatHash(float v) {
    if (v == 0.0f)
        return 0;  // +0 and -0 are equal, so they must hash alike
    if (std::isnan(v))
        return 0x7F800000;
    return std::bit_cast<std::int32_t>(v);
}

bool FloatEquals(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Unsigned arithmetic makes the multiplication wrap without undefined behaviour. Multiplying
// between the steps makes the order of the coordinates count.
std::uint32_t CombineHash(std::int32_t x, std::int32_t y, std::int32_t z) {
    std::uint32_t h = static_cast<std::uint32_t>(x);
    h = (h * 397u) ^ static_cast<std::uint32_t>(y);
    h = (h * 397u) ^ static_cast<std::uint32_t>(z);
    return h;
}

}  // namespace

std::string FloatToString(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";

    std::string out;
    // The sign bit is tested instead of value < 0 so that negative zero keeps its minus and prints
    // as -0. The digits below come from the absolute value.
    if (std::signbit(value))
        out.push_back('-');
    if (value == 0.0f) {
        out.push_back('0');
        return out;
    }

    // Shortest round-trip digits in the form d.ddde±x.
    std::array<char, 32> buf{};
    const auto res =
        std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(value), std::chars_format::scientific);
    if (res.ec != std::errc{})
        return "NaN";  // cannot happen for a finite float; never crash on it
    const std::string_view text(buf.data(), static_cast<std::size_t>(res.ptr - buf.data()));
    const auto ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos))
        if (c != '.')
            digits.push_back(c);
    // from_chars accepts a leading minus but not a plus, so the plus is skipped. For 1.5e+20 the
    // digits are 15 and the exponent is 20.
    int exponent = 0;
    const auto expText = text.substr(ePos + 1);
    std::from_chars(expText.data() + (expText.front() == '+' ? 1 : 0), expText.data() + expText.size(),
                    exponent);

    const int digitCount = static_cast<int>(digits.size());
    const int scale = exponent + 1;  // value = 0.digits × 10^scale
    // The shortest digits of a float number at most nine, so the limit works out as 9.
    const int maxDigits = digitCount > kFloatRoundTripDigits ? digitCount : kFloatRoundTripDigits;

    // Exponent form starts at 1E+09 (scale 10) and, for small values, below 0.0001: 0.0001 has
    // scale -3 and stays plain, while 0.00001 has scale -4 and becomes 1E-05.
    if (scale > maxDigits || scale < -3) {
        out.push_back(digits[0]);
        if (digitCount > 1) {
            out.push_back('.');
            out.append(digits, 1);
        }
        out.push_back('E');
        out.push_back(exponent < 0 ? '-' : '+');
        const int absExp = std::abs(exponent);
        // The exponent has at least two digits, so 5 is written as 05.
        if (absExp < 10)
            out.push_back('0');
        out.append(std::to_string(absExp));
        return out;
    }
    // Leading zeros fill the gap after the point: 0.05 has digits 5 and scale -1, giving 0. then 0
    // then 5.
    if (scale <= 0) {
        out.append("0.");
        out.append(static_cast<std::size_t>(-scale), '0');
        out.append(digits);
        return out;
    }
    // A whole number: 1200 has digits 12 and scale 4, so two zeros are appended.
    if (scale >= digitCount) {
        out.append(digits);
        out.append(static_cast<std::size_t>(scale - digitCount), '0');
        return out;
    }
    // The point falls inside the digits: 12.5 has digits 125 and scale 2.
    out.append(digits, 0, static_cast<std::size_t>(scale));
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(scale));
    return out;
}

// Equal vectors can print differently, since 0 and -0 compare equal but keep their signs in the
// text.
std::string Vec3::ToString() const {
    return FloatToString(X) + "_" + FloatToString(Y) + "_" + FloatToString(Z);
}

// The ordering operators compare this value, so (1,0,0) and (0,1,0) are neither less nor greater
// than one another and still not equal.
float Vec3::SqrMagnitude() const {
    return X * X + Y * Y + Z * Z;
}

double Vec3::Magnitude() const {
    return std::sqrt(static_cast<double>(SqrMagnitude()));
}

// Limits passed against this must be squared too: (0,0,0) to (3,4,0) gives 25, not 5.
float Vec3::Distance(const Vec3& a, const Vec3& b) {
    const float dx = a.X - b.X;
    const float dy = a.Y - b.Y;
    const float dz = a.Z - b.Z;
    return dx * dx + dy * dy + dz * dz;
}

bool Vec3::Equals(const Vec3& other) const {
    return FloatEquals(X, other.X) && FloatEquals(Y, other.Y) && FloatEquals(Z, other.Z);
}

std::int32_t Vec3::GetHashCode() const {
    return static_cast<std::int32_t>(CombineHash(FloatHash(X), FloatHash(Y), FloatHash(Z)));
}

Vec3 operator+(const Vec3& a, const Vec3& b) {
    return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
}
Vec3 operator-(const Vec3& a, const Vec3& b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}

}  // namespace Backend::Common::Data
