/*
 * Checks a map that iterates in key order whatever the order of insertion and holds one value per
 * key. One test fills it through hinted inserts, the other runs lookups and changes in sequence on
 * a single map. Both compare the whole contents through All.
 */
#include "backend/common/Dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Backend::Common::Dictionary;
using Entries = std::vector<std::pair<int, int>>;

Entries All(const Dictionary<int, int>& d) {
    return Entries(d.begin(), d.end());
}

TEST(DictionaryTest, InsertsKeepKeyOrderAndALaterKeyReplaces) {
    struct Case {
        std::string Name;
        std::vector<std::pair<int, int>> Inserts;  // through the end hint, as the decoder inserts
        Entries Expected;
    };
    const std::vector<Case> cases = {
        {"in key order", {{0, 1}, {2, 3}, {5, 8}}, {{0, 1}, {2, 3}, {5, 8}}},
        {"out of order", {{5, 8}, {0, 1}, {2, 3}}, {{0, 1}, {2, 3}, {5, 8}}},
        {"same key twice: the later wins", {{2, 3}, {0, 1}, {2, 9}}, {{0, 1}, {2, 9}}},
        {"same key right after itself", {{4, 1}, {4, 2}}, {{4, 2}}},
        {"nothing", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Dictionary<int, int> d;
        // The end hint is right only for a key above those present. With {5, 8} already in,
        // inserting key 0 at the end must still place it first, and a repeated key must overwrite
        // its value.
        for (const auto& [k, v] : c.Inserts)
            d.insert_or_assign(d.end(), k, v);
        EXPECT_EQ(All(d), c.Expected);
        EXPECT_EQ(d.size(), c.Expected.size());
    }
}

TEST(DictionaryTest, LookupsAndChanges) {
    Dictionary<int, int> d{{3, 30}, {1, 10}};
    EXPECT_EQ(All(d), (Entries{{1, 10}, {3, 30}}));
    EXPECT_TRUE(d.contains(3));
    EXPECT_EQ(d.count(2), 0u);
    EXPECT_EQ(d.find(2), d.end());
    EXPECT_EQ(d.at(1), 10);
    EXPECT_THROW((void)d.at(2), std::out_of_range);

    d[2] = 20;  // a missing key is added in its place
    EXPECT_EQ(All(d), (Entries{{1, 10}, {2, 20}, {3, 30}}));
    // The false result says that key 1 was already there; its value still changes from 10 to 11,
    // which the comparison below relies on.
    EXPECT_FALSE(d.insert_or_assign(1, 11).second);
    EXPECT_EQ(d.erase(3), 1u);
    EXPECT_EQ(d.erase(3), 0u);
    // Equality ignores the order in which the entries are listed, but not a missing entry.
    EXPECT_EQ(d, (Dictionary<int, int>{{2, 20}, {1, 11}}));
    EXPECT_NE(d, (Dictionary<int, int>{{1, 11}}));
}

}  // namespace
