#include "backend/data/config/HashIndex.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Backend::Gloamkin::Data::Config {
namespace {

// A key whose hash the test chooses, so that keys can collide on purpose.
struct Key {
    std::size_t Hash = 0;
    std::string_view Text;
    friend bool operator==(const Key&, const Key&) = default;
};

TEST(HashIndexTest, FindsEveryKeyAcrossCollisionsAndGrowth) {
    struct Case {
        const char* name;
        std::size_t expected;  // the size the index is made for
        std::size_t (*hash)(std::size_t);
    };
    const std::vector<Case> cases{
        {"sized for its keys, distinct hashes", 500, [](std::size_t i) { return i * 2654435761u; }},
        {"grown from empty", 0, [](std::size_t i) { return i * 2654435761u; }},
        {"every hash the same", 0, [](std::size_t) { return std::size_t{7}; }},
        {"hashes that share their low bits", 10, [](std::size_t i) { return i << 20; }},
    };
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < 300; ++i)
        texts.push_back("key" + std::to_string(i));
    for (const auto& c : cases) {
        HashIndex<Key, std::size_t> index(c.expected);
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_TRUE(index.insert_or_assign({c.hash(i), texts[i]}, i)) << c.name << " " << i;
        ASSERT_EQ(index.size(), texts.size()) << c.name;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const auto* found = index.find({c.hash(i), texts[i]});
            ASSERT_NE(found, nullptr) << c.name << " " << texts[i];
            EXPECT_EQ(*found, i) << c.name;
        }
        // Same hash, other text; and a text under another hash: neither is there.
        EXPECT_EQ(index.find({c.hash(0), "absent"}), nullptr) << c.name;
        EXPECT_EQ(index.find({c.hash(0) + 1, texts[0]}), nullptr) << c.name;
    }
}

TEST(HashIndexTest, ALaterValueForAKeyReplacesTheEarlierOne) {
    HashIndex<Key, int> index;
    EXPECT_EQ(index.find({1, "a"}), nullptr);
    EXPECT_TRUE(index.empty());
    EXPECT_TRUE(index.insert_or_assign({1, "a"}, 1));
    EXPECT_FALSE(index.insert_or_assign({1, "a"}, 2));
    EXPECT_TRUE(index.insert_or_assign({1, "b"}, 3));
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(*index.find({1, "a"}), 2);
    EXPECT_EQ(*index.find({1, "b"}), 3);
    EXPECT_TRUE(index.contains({1, "b"}));
}

// The configuration's keys view the texts of the entries they index: replacing an entry must replace
// the key too, or the key would go on viewing the text of an entry that may be gone.
TEST(HashIndexTest, ReplacingAValueReplacesTheKeyWithIt) {
    HashIndex<Key, int> index;
    auto first = std::make_unique<std::string>("npc");
    const std::string second = "npc";
    index.insert_or_assign({5, *first}, 1);
    index.insert_or_assign({5, second}, 2);
    *first = "gone";
    first.reset();
    ASSERT_NE(index.find({5, "npc"}), nullptr);
    EXPECT_EQ(*index.find({5, "npc"}), 2);
}

}  // namespace
}  // namespace Backend::Gloamkin::Data::Config
