/*
 * Checks random numbers, texts and ids by properties that hold for every draw, since the values
 * themselves cannot be predicted. Ranges are sampled many times against their bounds, and texts
 * are checked for length and alphabet. Ids made from a given number are compared digit by digit,
 * while the one made from the current time is held only to its shape.
 */
#include "backend/common/Rand.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <thread>

namespace {

using Backend::Util::Rand;

bool IsUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsHexUpper(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}
bool IsAlphabet(char c) {
    return Rand::Alphabet.find(c) != std::string_view::npos;
}

// A capital, then hexadecimal digits (as many as given, or min..max), then a capital.
bool IsId(const std::string& id, std::size_t minHex, std::size_t maxHex) {
    // The 2 stands for the capitals at both ends. The check also ensures that front() and back()
    // below never meet an empty string.
    if (id.size() < minHex + 2 || id.size() > maxHex + 2)
        return false;
    if (!IsUpper(id.front()) || !IsUpper(id.back()))
        return false;
    for (std::size_t i = 1; i + 1 < id.size(); ++i)
        if (!IsHexUpper(id[i]))
            return false;
    return true;
}

TEST(RandTest, RangesStayInBounds) {
    struct Case {
        int min, max;
    };
    // The upper bound is exclusive, so {7, 8} can only give 7. The last range is 2^32 - 1 wide,
    // which does not fit in an int, so a plain max - min would overflow.
    const std::vector<Case> cases = {
        {0, 2}, {-5, 5}, {7, 8}, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            const int v = Rand::Next(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
        }
    }
    // An empty range gives its lower end instead of failing.
    EXPECT_EQ(Rand::Next(5, 5), 5);
    // A reversed range counts as empty too and gives its first argument, not the smaller one.
    EXPECT_EQ(Rand::Next(5, 1), 5);
    for (int i = 0; i < 2000; ++i) {
        const double d = Rand::NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        // Unlike Next and NextDouble, the upper end is allowed here.
        const float f = Rand::Between(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
}

TEST(RandTest, EveryOutcomeOccurs) {
    std::set<int> seen;
    std::set<bool> coins;
    // With even draws, the chance that a given one of the four numbers is missing after 500 tries
    // is 0.75^500, about 10^-62, so a failure points to the generator and not to bad luck.
    for (int i = 0; i < 500; ++i) {
        seen.insert(Rand::Next(0, 4));
        coins.insert(Rand::Coin());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(coins.size(), 2u);
}

TEST(RandTest, TextsUseTheAlphabet) {
    struct Case {
        std::string text;
        std::size_t length;
    };
    // A length of zero or below gives an empty text instead of failing.
    const std::vector<Case> cases = {{Rand::ShortId(), 8},
                                     {Rand::Token(), 64},
                                     {Rand::RandString(3), 3},
                                     {Rand::RandString(0), 0},
                                     {Rand::RandString(-2), 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.text.size(), c.length);
        for (char ch : c.text)
            EXPECT_TRUE(IsAlphabet(ch)) << c.text;
    }
    for (int i = 0; i < 200; ++i) {
        const char c = Rand::RandUpperChar();
        ASSERT_TRUE(c >= 'A' && c <= 'Z') << c;
    }
}

TEST(RandTest, IdsCarryTheTimeInHex) {
    // 255 is FF, so the id has four characters: a capital, FF and a capital. The number is not
    // padded with zeros.
    const std::string small = Rand::IdAt(255);
    EXPECT_TRUE(IsId(small, 2, 2) && small.substr(1, 2) == "FF") << small;
    const std::string larger = Rand::IdAt(0x1234ABCD);
    EXPECT_TRUE(IsId(larger, 8, 8) && larger.substr(1, 8) == "1234ABCD") << larger;
    // Now is more than a year after 2021, so the tick count is positive and has at least 13 hex digits.
    const std::string now = Rand::Id();
    // Thirteen digits start at 16^12, which in ticks of 100 ns is about 326 days; sixteen are the
    // most a 64-bit number can need.
    EXPECT_TRUE(IsId(now, 13, 16)) << now;
}

TEST(RandTest, ThreadsDrawDifferentSequences) {
    std::string a, b;
    // Each thread writes only its own string, and both are joined before the comparison, so
    // nothing is read while it is being written. Generators that started from the same seed in
    // each thread would give equal tokens here.
    std::thread t1([&] { a = Rand::Token(); });
    std::thread t2([&] { b = Rand::Token(); });
    t1.join();
    t2.join();
    EXPECT_NE(a, b);
}

}  // namespace
