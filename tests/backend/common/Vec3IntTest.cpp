/*
 * Checks an integer vector whose arithmetic wraps around in 32 bits instead of failing or
 * widening. The wrapping reaches the sums, the squared length and the distance, so the expected
 * values include negative and zero lengths for long vectors. Ordering goes by squared length,
 * while equality compares the components.
 */
#include "backend/common/Vec3Int.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Backend::Common::Data::Vec3Int;

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

TEST(Vec3IntTest, TextForm) {
    EXPECT_EQ(Vec3Int(-1, 0, 7).ToString(), "-1_0_7");
    EXPECT_EQ(Vec3Int(Min, Max, 0).ToString(), "-2147483648_2147483647_0");
}

TEST(Vec3IntTest, ArithmeticWraps) {
    struct Case {
        std::string name;
        Vec3Int got, want;
    };
    const std::vector<Case> cases = {
        {"sum", Vec3Int(1, 2, 3) + Vec3Int(-1, 5, 0), Vec3Int(0, 7, 3)},
        {"difference", Vec3Int(1, 2, 3) - Vec3Int(1, 5, -3), Vec3Int(0, -3, 6)},
        {"sum past the top", Vec3Int(Max, 0, 0) + Vec3Int(1, 0, 0), Vec3Int(Min, 0, 0)},
        {"difference past the bottom", Vec3Int(Min, 0, 0) - Vec3Int(1, 0, 0), Vec3Int(Max, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.got, c.want) << c.name;
        // Results of + and - carry the same message type, including those that wrapped.
        EXPECT_EQ(c.got.MessageType(), 510) << c.name;
    }
}

TEST(Vec3IntTest, SquaredMagnitudeWrapsIn32Bits) {
    struct Case {
        Vec3Int v;
        float sqr;
    };
    // 46341 squared is 2147488281, and taking off 2^32 leaves -2147479015. The sum is formed in
    // integers and turned into a float last; result and literal round to the same float. Min
    // squared is 2^62, which wraps to 0.
    const std::vector<Case> cases = {
        {Vec3Int(3, 4, 0), 25.0f},
        {Vec3Int(-3, -4, 0), 25.0f},
        {Vec3Int(65536, 0, 0), 0.0f},            // 2^32 wraps to 0
        {Vec3Int(46341, 0, 0), -2147479015.0f},  // just past the top
        {Vec3Int(Min, 0, 0), 0.0f},
        {Vec3Int(Max, Max, Max), 3.0f},  // (2^31-1)^2 = 1 mod 2^32
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.v.SqrMagnitude(), c.sqr) << c.v.ToString();
    EXPECT_EQ(Vec3Int(3, 4, 0).Magnitude(), 5.0);
    // Distance gives the squared length of the difference, so 25 and not 5; no root is taken.
    EXPECT_EQ(Vec3Int::Distance(Vec3Int(0, 0, 0), Vec3Int(3, 4, 0)), 25.0f);
    EXPECT_EQ(Vec3Int::Distance(Vec3Int(Min, 0, 0), Vec3Int(Max, 0, 0)), 1.0f);  // difference wraps to 1
}

// Both (3, 4, 0) and (0, 0, 5) have the squared length 25, so >= holds while == does not. Code
// that orders these vectors must not take a tie for equality.
TEST(Vec3IntTest, ComparisonsAndEquality) {
    EXPECT_TRUE(Vec3Int(3, 4, 0) > Vec3Int(0, 0, 4));
    EXPECT_TRUE(Vec3Int(3, 4, 0) >= Vec3Int(0, 0, 5));
    EXPECT_FALSE(Vec3Int(3, 4, 0) < Vec3Int(0, 0, 5));
    EXPECT_FALSE(Vec3Int(3, 4, 0) == Vec3Int(0, 0, 5));
    EXPECT_TRUE(Vec3Int(1, 2, 3).Equals(Vec3Int(1, 2, 3)));
}

TEST(Vec3IntTest, Hash) {
    // The hash is ((x * 397) ^ y) * 397 ^ z. For (1, 2, 3): 397 ^ 2 = 399, 399 * 397 = 158403, and
    // 158403 ^ 3 = 158400.
    EXPECT_EQ(Vec3Int(1, 2, 3).GetHashCode(), 158400);
    EXPECT_EQ(Vec3Int(-1, 0, 7).GetHashCode(), -157616);
    EXPECT_EQ(Vec3Int(0, 0, 0).GetHashCode(), 0);
    EXPECT_EQ(std::hash<Vec3Int>{}(Vec3Int(Max, Min, -1)), std::hash<Vec3Int>{}(Vec3Int(Max, Min, -1)));
}

}  // namespace
