/*
 * Covers the player position message: what it holds after decoding an empty body, its exact bytes,
 * and its equality and hash. Equality compares player, position and heading, treating two NaN
 * headings as equal and both zeros as the same. The hash has to follow those rules, since the type
 * also serves as a key in unordered containers.
 */
#include "backend/data/PlayerPos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

#include "RecordTesting.h"
#include "backend/data/ChallengePlayer.h"

namespace Backend::Gloamkin::Data {
namespace {

using Common::Data::Vec3;
using Testing::DecodeHex;
using Testing::EncodeHex;

PlayerPos Pos(std::int32_t id, Vec3 pos, float rot) {
    PlayerPos p;
    p.PlayerId = id;
    p.Pos = pos;
    p.Rot = rot;
    return p;
}

// The built-in == is false for NaN against itself, so a field-by-field comparison with it would
// make such a position unequal to its own copy.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(PlayerPosTest, EmptyBodyDecodesToConstructorValues) {
    const auto decoded = DecodeHex<PlayerPos>("");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->PlayerId, 0);
    EXPECT_EQ(decoded->Pos, Vec3(0, 0, 0));
    EXPECT_EQ(decoded->Rot, 0.0f);
    EXPECT_EQ(decoded->MessageType(), 200);
}

TEST(PlayerPosTest, Bytes) {
    struct Case {
        const char* name;
        PlayerPos pos;
        const char* hex;
    };
    // An id or heading of 0 is left out. An id of -1 is sign-extended to 64 bits and so takes ten
    // bytes. Floats are stored low byte first: 90 is 0x42B40000 and appears as 00 00 b4 42.
    const std::vector<Case> cases{
        // The position is always written, as an embedded record of length 0 at the origin.
        {"origin", Pos(0, {0, 0, 0}, 0), "12 00"},
        {"negative id", Pos(-1, {0, 0, 0}, 0), "08 ff ff ff ff ff ff ff ff ff 01 12 00"},
        {"heading 90", Pos(3, {1, 0, 0}, 90), "08 03 12 05 0d 00 00 80 3f 1d 00 00 b4 42"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeHex(c.pos), c.hex) << c.name;
}

TEST(PlayerPosTest, EqualityAndHash) {
    struct Case {
        const char* name;
        PlayerPos a, b;
        bool equal;
    };
    const std::vector<Case> cases{
        {"same fields", Pos(4, {1, 2, 3}, 45), Pos(4, {1, 2, 3}, 45), true},
        {"other player", Pos(4, {1, 2, 3}, 45), Pos(5, {1, 2, 3}, 45), false},
        {"other position", Pos(4, {1, 2, 3}, 45), Pos(4, {1, 2, 4}, 45), false},
        {"other heading", Pos(4, {1, 2, 3}, 45), Pos(4, {1, 2, 3}, 46), false},
        {"NaN headings", Pos(4, {1, 2, 3}, NaN), Pos(4, {1, 2, 3}, NaN), true},
        {"NaN against a number", Pos(4, {1, 2, 3}, NaN), Pos(4, {1, 2, 3}, 0), false},
        {"signed zeros", Pos(4, {-0.0f, 0, 0}, -0.0f), Pos(4, {0, 0, 0}, 0), true},
        {"large id wraps in the hash", Pos(std::numeric_limits<std::int32_t>::max(), {1, 1, 1}, 1),
         Pos(std::numeric_limits<std::int32_t>::max(), {1, 1, 1}, 1), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.Equals(c.b), c.equal) << c.name;
        EXPECT_EQ(c.b.Equals(c.a), c.equal) << c.name;
        // Only equal values must hash alike. Different ones may collide, so nothing is asserted
        // about them.
        if (c.equal) {
            EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode()) << c.name;
            EXPECT_EQ(std::hash<PlayerPos>{}(c.a), std::hash<PlayerPos>{}(c.b)) << c.name;
        }
    }
}

TEST(PlayerPosTest, HashFormula) {
    // ((id * 397) ^ hash(Pos)) * 397 ^ hash(Rot), where hash(1.0f) is its bit pattern 0x3F800000.
    const auto p = Pos(2, {0, 0, 0}, 1.0f);
    // Unsigned arithmetic wraps by definition, where a signed multiplication could overflow. Since
    // * binds tighter than ^, the heading's hash is mixed in last.
    const std::uint32_t expected =
        ((2u * 397u) ^ static_cast<std::uint32_t>(Vec3(0, 0, 0).GetHashCode())) * 397u ^ 0x3F800000u;
    // The origin hashes to 0, as the last check below implies, so the value here is 794 * 397 =
    // 315218 (0x4CF52), and xor with 0x3F800000 gives 0x3F84CF52.
    EXPECT_EQ(static_cast<std::uint32_t>(p.GetHashCode()), expected);
    // Every NaN heading hashes alike, and both zeros hash as 0.
    EXPECT_EQ(Pos(0, {0, 0, 0}, NaN).GetHashCode(), 0x7F800000);
    EXPECT_EQ(Pos(0, {0, 0, 0}, -0.0f).GetHashCode(), 0);
}

TEST(PlayerPosTest, EqualsAnyObject) {
    const auto p = Pos(4, {1, 2, 3}, 45);
    const auto same = Pos(4, {1, 2, 3}, 45);
    ChallengePlayer other;  // another player message
    other.PlayerId = 4;
    // The cast picks the overload for any message, which has to check the actual type before
    // comparing fields. The other message has the same player id and is still unequal.
    EXPECT_TRUE(p.Equals(static_cast<const Common::Data::IMessage*>(&same)));
    EXPECT_TRUE(p.Equals(static_cast<const Common::Data::IMessage*>(&p)));
    EXPECT_FALSE(p.Equals(static_cast<const Common::Data::IMessage*>(&other)));
    EXPECT_FALSE(p.Equals(static_cast<const Common::Data::IMessage*>(nullptr)));
    // The typed null selects the PlayerPos pointer overload; a bare nullptr would fit more than
    // one.
    EXPECT_FALSE(p.Equals(static_cast<const PlayerPos*>(nullptr)));
}

TEST(PlayerPosTest, UsableAsSetKey) {
    // The first two elements are equal and collapse into one, which needs the hash and the
    // equality to agree.
    std::unordered_set<PlayerPos> set{Pos(1, {1, 2, 3}, 0), Pos(1, {1, 2, 3}, 0), Pos(2, {1, 2, 3}, 0)};
    EXPECT_EQ(set.size(), 2u);
}

}  // namespace
}  // namespace Backend::Gloamkin::Data
