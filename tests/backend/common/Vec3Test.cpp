/*
 * Checks a vector of floats: its text, lengths, ordering, equality, hash and conversion to and
 * from glm vectors. Ordering and equality follow different rules, above all for NaN, which is
 * equal to itself here but is neither less nor greater than anything. The hash has to follow the
 * equality, so that sets and maps keyed by these vectors find what they hold.
 */
#include "backend/common/Vec3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

#include "backend/common/BackendExtensions.h"
#include "backend/common/VecExtensions.h"

namespace {

using Backend::Common::Data::BackendExtensions;
using Backend::Common::Data::FloatToString;
using Backend::Common::Data::Vec3;
using Backend::Common::Data::VecExtensions;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

TEST(Vec3Test, FloatTextIsShortestRoundTrip) {
    // The text has the fewest digits that still read back as the same float. 123456789 is stored
    // as 123456792, for which eight digits are enough: 12345679, filled up with a zero. Plain
    // notation reaches down to 0.0001; 0.00001 and 1e9 take an exponent of at least two digits.
    // Negative zero keeps its sign.
    const std::vector<std::pair<float, std::string>> cases = {
        {1.0f, "1"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.1f, "0.1"},
        {-2.25f, "-2.25"},
        {1.0f / 3.0f, "0.33333334"},
        {100.0f, "100"},
        {123456789.0f, "123456790"},
        {16777216.0f, "16777216"},
        {1e9f, "1E+09"},
        {1.5e20f, "1.5E+20"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1.25e-7f, "1.25E-07"},
        {std::numeric_limits<float>::max(), "3.4028235E+38"},
        {std::numeric_limits<float>::denorm_min(), "1E-45"},
        {NaN, "NaN"},
        {Inf, "Infinity"},
        {-Inf, "-Infinity"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FloatToString(value), text) << text;
}

TEST(Vec3Test, TextForm) {
    EXPECT_EQ(Vec3(1, 2, 3).ToString(), "1_2_3");
    EXPECT_EQ(Vec3(-0.5f, 10.25f, 1e-5f).ToString(), "-0.5_10.25_1E-05");
}

TEST(Vec3Test, MagnitudesAndDistance) {
    EXPECT_EQ(Vec3(3, 4, 0).SqrMagnitude(), 25.0f);
    EXPECT_EQ(Vec3(3, 4, 0).Magnitude(), 5.0);
    // As with the integer vector, this is the squared distance: 9 + 16 = 25.
    EXPECT_EQ(Vec3::Distance(Vec3(0, 0, 0), Vec3(3, 4, 0)), 25.0f);
    EXPECT_EQ(Vec3::Distance(Vec3(1, 1, 1), Vec3(1, 1, 1)), 0.0f);
    // The root is taken in double precision of the single-precision sum.
    EXPECT_EQ(Vec3(0.1f, 0, 0).Magnitude(), std::sqrt(static_cast<double>(0.1f * 0.1f)));
}

TEST(Vec3Test, ComparisonsUseSquaredMagnitude) {
    struct Case {
        Vec3 a, b;
        bool less, lessEq, greater, greaterEq;
    };
    // The squares decide: 25 against about 24.01 in the first two cases, and 25 against 25 in the
    // third, where both <= and >= hold. With NaN all four operators are false, so none can be
    // replaced by the negation of another.
    const std::vector<Case> cases = {
        {Vec3(3, 4, 0), Vec3(0, 0, 4.9f), false, false, true, true},
        {Vec3(0, 0, 4.9f), Vec3(3, 4, 0), true, true, false, false},
        {Vec3(3, 4, 0), Vec3(0, 0, 5), false, true, false, true},  // same length, different vectors
        {Vec3(NaN, 0, 0), Vec3(1, 0, 0), false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a.ToString() + " vs " + c.b.ToString());
        EXPECT_EQ(c.a < c.b, c.less);
        EXPECT_EQ(c.a <= c.b, c.lessEq);
        EXPECT_EQ(c.a > c.b, c.greater);
        EXPECT_EQ(c.a >= c.b, c.greaterEq);
    }
}

TEST(Vec3Test, ArithmeticIsComponentWise) {
    const Vec3 sum = Vec3(1, 2, 3) + Vec3(0.5f, -2, 10);
    EXPECT_EQ(sum, Vec3(1.5f, 0, 13));
    EXPECT_EQ(sum.MessageType(), 500);
    EXPECT_EQ(Vec3(1, 2, 3) - Vec3(1, 2, 3), Vec3(0, 0, 0));
}

TEST(Vec3Test, EqualityAndHash) {
    struct Case {
        std::string name;
        Vec3 a, b;
        bool equal;
    };
    // Equality departs from the built-in == of floats, for which NaN never equals itself. Here any
    // two NaNs in the same place match, whatever their sign or payload, and 0 matches -0 as it
    // does for plain floats.
    const std::vector<Case> cases = {
        {"same", Vec3(1, 2, 3), Vec3(1, 2, 3), true},
        {"different", Vec3(1, 2, 3), Vec3(1, 2, 4), false},
        {"NaN equals itself", Vec3(NaN, 0, 0), Vec3(NaN, 0, 0), true},
        {"NaN of another payload", Vec3(0, NaN, 0), Vec3(0, -std::nanf("7"), 0), true},
        {"NaN at another place", Vec3(NaN, 0, 0), Vec3(0, NaN, 0), false},
        {"signed zeros", Vec3(0, 0, 0), Vec3(-0.0f, 0, -0.0f), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.Equals(c.b), c.equal);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Only equal vectors must share a hash; different ones may collide, so nothing is checked
        // for them.
        if (c.equal) {
            EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode());
            EXPECT_EQ(std::hash<Vec3>{}(c.a), std::hash<Vec3>{}(c.b));
        }
    }
    // ((h(X) * 397) ^ h(Y)) * 397 ^ h(Z) over the bit patterns, wrapping.
    EXPECT_EQ(Vec3(1, 2, 3).GetHashCode(), 1807745024);
    // The number follows when -0.0f hashes as 0 and NaN as 0x7F800000. The bits of -1.5f are
    // 0xBFC00000; times 397 they wrap to 0x5CC00000, times 397 again to 0xD5C00000, and the XOR
    // with 0x7F800000 gives 0xAA400000, which is -1438646272 as a signed number.
    EXPECT_EQ(Vec3(-1.5f, -0.0f, NaN).GetHashCode(), -1438646272);
    EXPECT_EQ(Vec3(0, 0, 0).GetHashCode(), 0);

    // The two zeros fall together and so do the two NaN vectors, which leaves two entries out of
    // four. With the built-in comparison of floats the second NaN vector would be added as a new
    // entry.
    const std::unordered_set<Vec3> set = {Vec3(0, 0, 0), Vec3(-0.0f, 0, 0), Vec3(NaN, 1, 1), Vec3(NaN, 1, 1)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(Vec3Test, ConvertsToAndFromEngineVectors) {
    const glm::vec3 v = BackendExtensions::ToVector(Vec3(1, 2, 3));
    EXPECT_EQ(v, glm::vec3(1, 2, 3));
    EXPECT_EQ(VecExtensions::ToVector3(Vec3(-1, 0, 5)), glm::vec3(-1, 0, 5));
    // A vector that comes from glm, which has no message type, gets the same 500 as one built
    // directly or by a sum.
    const Vec3 back = VecExtensions::ToVec3(glm::vec3(4, 5, 6));
    EXPECT_EQ(back, Vec3(4, 5, 6));
    EXPECT_EQ(back.MessageType(), 500);
}

}  // namespace
