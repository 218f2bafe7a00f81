#include "backend/common/Rand.h"

#include <gtest/gtest.h>

#include <limits>
#include <regex>
#include <set>
#include <thread>

namespace {

using Backend::Util::Rand;

TEST(RandTest, RangesStayInBounds) {
    struct Case {
        int min, max;
    };
    const std::vector<Case> cases = {{0, 2}, {-5, 5}, {7, 8}, {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            const int v = Rand::Next(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
        }
    }
    // An empty range gives its lower end instead of failing.
    EXPECT_EQ(Rand::Next(5, 5), 5);
    EXPECT_EQ(Rand::Next(5, 1), 5);
    for (int i = 0; i < 2000; ++i) {
        const double d = Rand::NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        const float f = Rand::Between(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
}

TEST(RandTest, EveryOutcomeOccurs) {
    std::set<int> seen;
    std::set<bool> coins;
    for (int i = 0; i < 500; ++i) {
        seen.insert(Rand::Next(0, 4));
        coins.insert(Rand::Coin());
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(coins.size(), 2u);
}

TEST(RandTest, TextsUseTheAlphabet) {
    const std::regex any("[A-Za-z0-9]*");
    struct Case {
        std::string text;
        std::size_t length;
    };
    const std::vector<Case> cases = {
        {Rand::ShortId(), 8}, {Rand::Token(), 64}, {Rand::RandString(3), 3}, {Rand::RandString(0), 0}, {Rand::RandString(-2), 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.text.size(), c.length);
        EXPECT_TRUE(std::regex_match(c.text, any)) << c.text;
    }
    for (int i = 0; i < 200; ++i) {
        const char c = Rand::RandUpperChar();
        ASSERT_TRUE(c >= 'A' && c <= 'Z') << c;
    }
}

TEST(RandTest, IdsCarryTheTimeInHex) {
    EXPECT_TRUE(std::regex_match(Rand::IdAt(255), std::regex("[A-Z]FF[A-Z]")));
    EXPECT_TRUE(std::regex_match(Rand::IdAt(0x1234ABCD), std::regex("[A-Z]1234ABCD[A-Z]")));
    // Now is more than a year after 2021, so the tick count is positive and has at least 13 hex digits.
    EXPECT_TRUE(std::regex_match(Rand::Id(), std::regex("[A-Z][0-9A-F]{13,16}[A-Z]"))) << Rand::Id();
}

TEST(RandTest, ThreadsDrawDifferentSequences) {
    std::string a, b;
    std::thread t1([&] { a = Rand::Token(); });
    std::thread t2([&] { b = Rand::Token(); });
    t1.join();
    t2.join();
    EXPECT_NE(a, b);
}

}  // namespace
