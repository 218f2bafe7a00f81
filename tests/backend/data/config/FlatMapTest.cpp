#include "backend/data/config/FlatMap.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Backend::Gloamkin::Data::Config {
namespace {

// The map must hold what std::map holds after the same insertions, in key order, whether its pairs
// still stand inline or have moved to the heap.
TEST(FlatMapTest, HoldsWhatAnOrderedMapHoldsAfterTheSameInsertions) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> inserts;
    };
    std::vector<std::pair<int, double>> many;
    for (int i = 40; i > 0; --i)
        many.emplace_back((i * 7) % 41, i);  // falling and scattered, past the inline room
    const std::vector<Case> cases{
        {"empty", {}},
        {"rising keys", {{1, 0.5}, {2, 1.5}, {3, 2.5}}},
        {"falling keys", {{3, 2.5}, {2, 1.5}, {1, 0.5}}},
        {"a key given again replaces its value", {{2, 1.0}, {1, 1.0}, {2, 9.0}}},
        {"negative keys", {{0, 1}, {-5, 2}, {7, 3}, {-1, 4}}},
        {"more keys than stand inline", many},
    };
    for (const auto& c : cases) {
        FlatMap<int, double> flat;
        std::map<int, double> reference;
        for (const auto& [key, value] : c.inserts) {
            const bool isNew = flat.insert_or_assign(key, value).second;
            EXPECT_EQ(isNew, reference.insert_or_assign(key, value).second) << c.name << " key " << key;
        }
        EXPECT_EQ(std::vector(flat.begin(), flat.end()),
                  (std::vector<std::pair<int, double>>(reference.begin(), reference.end())))
            << c.name;
        for (const auto& [key, value] : reference) {
            ASSERT_NE(flat.find(key), flat.end()) << c.name << " key " << key;
            EXPECT_EQ(flat.at(key), value) << c.name;
        }
        EXPECT_EQ(flat.find(1000), flat.end()) << c.name;
        EXPECT_EQ(flat.size(), reference.size()) << c.name;
    }
}

// Filled in any order and put in order once, the map holds what inserting one pair at a time gives.
TEST(FlatMapTest, PairsAppendedInAnyOrderAreOrderedOnce) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> pairs;
    };
    std::vector<std::pair<int, int>> falling;
    for (int i = 1500; i > 0; --i)
        falling.emplace_back(i, -i);  // one at a time, every insertion would move all the others
    const std::vector<Case> cases{
        {"none", {}},
        {"rising", {{1, 1}, {2, 2}, {3, 3}}},
        {"falling, past the inline room", falling},
        {"repeated keys: the last stays", {{4, 1}, {2, 1}, {4, 2}, {2, 3}, {4, 3}}},
        {"a repeat in rising order", {{1, 1}, {1, 2}, {2, 1}}},
    };
    for (const auto& c : cases) {
        FlatMap<int, int> appended;
        FlatMap<int, int> inserted;
        for (const auto& [key, value] : c.pairs) {
            appended.append_unordered(key, value);
            inserted.insert_or_assign(key, value);
        }
        appended.restore_order();
        EXPECT_EQ(appended, inserted) << c.name;
        EXPECT_EQ(appended.size(), inserted.size()) << c.name;
    }
}

TEST(FlatMapTest, AbsentKeysThrowFromAtAndAreInsertedByTheIndexOperator) {
    FlatMap<int, int> map{{5, 50}};
    EXPECT_THROW((void)map.at(4), std::out_of_range);
    EXPECT_THROW((void)std::as_const(map).at(6), std::out_of_range);
    map[4] += 1;
    map[5] += 1;
    EXPECT_EQ(map.at(4), 1);
    EXPECT_EQ(map.at(5), 51);
    EXPECT_TRUE(map.contains(4));
    EXPECT_EQ(map.count(6), 0u);
}

TEST(FlatMapTest, CopiesAndClearsKeepTheirOwnPairs) {
    FlatMap<int, int> spilled;
    for (int i = 0; i < 30; ++i)
        spilled.insert_or_assign(i, i * i);
    FlatMap<int, int> inlineOnly{{1, 1}, {2, 4}};
    for (FlatMap<int, int>* original : {&spilled, &inlineOnly}) {
        const FlatMap<int, int> copy = *original;
        EXPECT_EQ(copy, *original);
        original->insert_or_assign(1, -1);
        EXPECT_EQ(copy.at(1), 1);  // the copy does not see the change
        FlatMap<int, int> moved = std::move(*original);
        EXPECT_EQ(moved.at(1), -1);
        EXPECT_TRUE(original->empty());  // a map moved from is empty, and usable
        original->insert_or_assign(8, 64);
        EXPECT_EQ(std::vector(original->begin(), original->end()),
                  (std::vector<std::pair<int, int>>{{8, 64}}));
        FlatMap<int, int> assigned;
        assigned = std::move(moved);
        EXPECT_TRUE(moved.empty());
        moved = std::move(assigned);
        EXPECT_EQ(moved.at(1), -1);
        moved.clear();
        EXPECT_TRUE(moved.empty());
        EXPECT_EQ(moved.begin(), moved.end());
        moved.insert_or_assign(3, 9);  // usable again after a clear, inline or not
        EXPECT_EQ(moved.at(3), 9);
        EXPECT_EQ(moved.size(), 1u);
    }
}

TEST(FlatMapTest, ReservingBeyondTheInlineRoomKeepsThePairs) {
    FlatMap<int, int> map{{2, 20}, {1, 10}};
    map.reserve(100);
    for (int i = 3; i <= 50; ++i)
        map.insert_or_assign(i, i * 10);
    ASSERT_EQ(map.size(), 50u);
    int expected = 1;
    for (const auto& [key, value] : map) {
        EXPECT_EQ(key, expected);
        EXPECT_EQ(value, expected * 10);
        ++expected;
    }
}

}  // namespace
}  // namespace Backend::Gloamkin::Data::Config
