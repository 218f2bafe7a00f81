// Lists and dictionaries. Read as runs: the elements an encoder writes one after another under one key
// are counted, charged and read together. What comes out must not depend on how the elements are
// grouped on the wire (one run, runs broken by other fields, keys too long for a run), and a run that
// goes bad part of the way fails the record as a single element would.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "backend/common/Dictionary.h"
#include "backend/net/Proto.h"
#include "platform/engine/Log.h"
#include "proto/Hex.h"
#include "proto/TestRecords.h"

namespace {

using Backend::Net::Proto;
using namespace WireTest;

using StatDictionary = Backend::Common::Dictionary<Stat, std::int32_t>;

// The shapes the game's records use (a stat dictionary as one sorted array, lists of records and of
// strings), a number to break runs with, and a list and a dictionary whose keys take two bytes.
struct Bag {
    static constexpr std::string_view FullName = "WireTest.Bag";

    StatDictionary Stats;
    std::vector<std::shared_ptr<Inner>> Inners;
    std::int32_t I32 = 0;
    std::vector<std::string> Texts;
    std::vector<std::shared_ptr<Inner>> FarInners;
    StatDictionary FarStats;

    static constexpr auto Fields() {
        return std::tuple{Wire::Field(1, &Bag::Stats, "Stats"),
                          Wire::Field(2, &Bag::Inners, "Inners"),
                          Wire::Field(3, &Bag::I32, "I32"),
                          Wire::Field(4, &Bag::Texts, "Texts"),
                          Wire::Field(20, &Bag::FarInners, "FarInners"),
                          Wire::Field(21, &Bag::FarStats, "FarStats")};
    }
};

std::vector<std::int32_t> Ids(const std::vector<std::shared_ptr<Inner>>& inners) {
    std::vector<std::int32_t> ids;
    for (const auto& inner : inners)
        ids.push_back(inner ? inner->Id : -1);
    return ids;
}

std::vector<std::pair<Stat, std::int32_t>> Entries(const StatDictionary& stats) {
    return {stats.begin(), stats.end()};
}

TEST(ProtoRunsTest, ElementsReadTheSameHoweverTheyAreGrouped) {
    struct Case {
        std::string name;
        std::string body;
        std::function<void(const Bag&)> check;
    };
    using Ints = std::vector<std::int32_t>;
    using Stats = std::vector<std::pair<Stat, std::int32_t>>;
    const std::vector<Case> cases = {
        {"one run of records", "12 02 08 01 12 02 08 02 12 02 08 03",
         [](const Bag& b) {
             EXPECT_EQ(Ids(b.Inners), (Ints{1, 2, 3}));
         }},
        {"a run broken by another field goes on after it", "12 02 08 01 18 07 12 02 08 02",
         [](const Bag& b) {
             EXPECT_EQ(Ids(b.Inners), (Ints{1, 2}));
             EXPECT_EQ(b.I32, 7);
         }},
        {"two lists interleaved", "12 02 08 01 22 01 61 12 02 08 02 22 01 62",
         [](const Bag& b) {
             EXPECT_EQ(Ids(b.Inners), (Ints{1, 2}));
             EXPECT_EQ(b.Texts, (std::vector<std::string>{"a", "b"}));
         }},
        {"empty records in a run", "12 00 12 00 12 00",
         [](const Bag& b) {
             EXPECT_EQ(Ids(b.Inners), (Ints{0, 0, 0}));
         }},
        {"empty strings in a run", "22 00 22 01 78 22 00",
         [](const Bag& b) {
             EXPECT_EQ(b.Texts, (std::vector<std::string>{"", "x", ""}));
         }},
        {"a length in more bytes than it needs", "12 82 00 08 05 12 82 80 00 08 06",
         [](const Bag& b) {
             EXPECT_EQ(Ids(b.Inners), (Ints{5, 6}));
         }},
        {"two-byte keys read one element at a time", "A2 01 02 08 01 A2 01 02 08 02 12 02 08 03",
         [](const Bag& b) {
             EXPECT_EQ(Ids(b.FarInners), (Ints{1, 2}));
             EXPECT_EQ(Ids(b.Inners), (Ints{3}));
         }},
        {"entries in key order", "0A 04 08 01 10 05 0A 04 08 02 10 06",
         [](const Bag& b) {
             EXPECT_EQ(Entries(b.Stats), (Stats{{Stat::DEF, 5}, {Stat::HP, 6}}));
         }},
        {"entries out of key order come out sorted", "0A 04 08 04 10 09 0A 04 08 02 10 06 0A 02 10 01",
         [](const Bag& b) {
             EXPECT_EQ(Entries(b.Stats), (Stats{{Stat::ATK, 1}, {Stat::HP, 6}, {Stat::STA, 9}}));
         }},
        {"a later entry in the run replaces", "0A 04 08 01 10 05 0A 04 08 01 10 07 0A 00",
         [](const Bag& b) {
             EXPECT_EQ(Entries(b.Stats), (Stats{{Stat::ATK, 0}, {Stat::DEF, 7}}));
         }},
        {"value before key and an unknown field inside an entry", "0A 06 10 05 18 09 08 01 0A 04 08 02 10 06",
         [](const Bag& b) {
             EXPECT_EQ(Entries(b.Stats), (Stats{{Stat::DEF, 5}, {Stat::HP, 6}}));
         }},
        {"entries broken by another field", "0A 04 08 01 10 05 18 07 0A 04 08 02 10 06",
         [](const Bag& b) {
             EXPECT_EQ(Entries(b.Stats), (Stats{{Stat::DEF, 5}, {Stat::HP, 6}}));
             EXPECT_EQ(b.I32, 7);
         }},
        {"entries under a two-byte key", "AA 01 04 08 02 10 06 AA 01 04 08 01 10 05",
         [](const Bag& b) {
             EXPECT_EQ(Entries(b.FarStats), (Stats{{Stat::DEF, 5}, {Stat::HP, 6}}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::LogCapture log;
        const auto bag = Proto::Deserialize<Bag>(FromHex(c.body));
        ASSERT_TRUE(bag) << (log.Lines().empty() ? "" : log.Lines().front().Text);
        c.check(*bag);
    }
}

// Elements of more than 127 bytes take two-byte lengths; a run mixes them with short ones.
TEST(ProtoRunsTest, LongElementsInARun) {
    Bag bag;
    bag.Texts = {std::string(200, 'x'), "y", std::string(20000, 'z')};
    for (int i = 0; i < 3; ++i)
        bag.Inners.push_back(std::make_shared<Inner>(Inner{i, std::string(130 * i, 'n')}));
    const auto bytes = Proto::Serialize(bag);
    ASSERT_TRUE(bytes);
    const auto back = Proto::Deserialize<Bag>(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Texts, bag.Texts);
    ASSERT_EQ(Ids(back->Inners), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(back->Inners[2]->Name, std::string(260, 'n'));
}

TEST(ProtoRunsTest, AnElementThatGoesBadFailsTheRecord) {
    struct Case {
        std::string name;
        std::string body;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"a later element runs past the end", "12 02 08 01 12 05 08 02", "runs past the end"},
        {"a later element's length missing", "12 02 08 01 12", "truncated varint"},
        {"a later element's length cut short", "12 02 08 01 12 80", "truncated varint"},
        {"a later element's length longer than ten bytes", "12 02 08 01 12 FF FF FF FF FF FF FF FF FF FF 01",
         "longer than 10 bytes"},
        {"a later element's length of ten bytes, past the end",
         "12 02 08 01 12 FF FF FF FF FF FF FF FF FF 01", "runs past the end"},
        {"a malformed record in the middle of a run", "12 02 08 01 12 02 08 80 12 02 08 03",
         "truncated varint"},
        {"a later string runs past the end", "22 01 61 22 03 62", "runs past the end"},
        {"a later entry runs past the end", "0A 04 08 01 10 05 0A 09 08", "runs past the end"},
        {"a later entry with a key of the wrong type", "0A 04 08 01 10 05 0A 02 0D 00", "wire type 5"},
        {"the list's field again with another wire type", "12 02 08 01 10 01",
         "field 2 (Inners) has wire type 0"},
        {"a run under a two-byte key going bad", "A2 01 02 08 01 A2 01 07 08", "runs past the end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::LogCapture log;
        EXPECT_FALSE(Proto::Deserialize<Bag>(FromHex(c.body)));
        const auto lines = log.Texts(Platform::LogLevel::Info);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("[Proto] Error: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    }
}

// A dictionary is written in one stretch sized for its largest entries: negative keys and values take
// ten bytes each, a two-byte field key adds one, and many of them make the writer grow on the way.
TEST(ProtoRunsTest, DictionariesWriteEveryEntryWhole) {
    Bag one;
    one.FarStats.insert_or_assign(static_cast<Stat>(-1), -1);
    one.Stats.insert_or_assign(Stat::HP, 300);
    const auto bytes = Proto::Serialize(one);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(Hex(*bytes),
              "0A 05 08 02 10 AC 02 "
              "AA 01 16 08 FF FF FF FF FF FF FF FF FF 01 10 FF FF FF FF FF FF FF FF FF 01");

    Bag many;
    for (int i = 0; i < 2000; ++i) {
        many.Stats.insert_or_assign(static_cast<Stat>(-1 - i), -1 - i);
        many.FarStats.insert_or_assign(static_cast<Stat>(i), i % 3 == 0 ? 0 : i);
    }
    const auto long_ = Proto::Serialize(many);
    ASSERT_TRUE(long_);
    const auto back = Proto::Deserialize<Bag>(*long_);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Stats, many.Stats);
    EXPECT_EQ(back->FarStats, many.FarStats);
    EXPECT_EQ(Proto::Serialize(*back), long_);
}

// The smallest budget under which body decodes, found by halving.
std::size_t SmallestBudget(const std::vector<std::uint8_t>& body) {
    std::size_t low = 0, high = std::size_t{1} << 24;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        Bag bag;
        std::string error;
        if (Proto::DecodeInto(body, bag, error, mid))
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

// A run is charged up front, each element of it once: the same elements cost the same budget in one run,
// in runs broken by other fields, or under keys that make runs of one.
TEST(ProtoRunsTest, ARunCostsTheBudgetOfItsElements) {
    auto repeat = [](const std::string& element, const std::string& between, int count) {
        std::string body;
        for (int i = 0; i < count; ++i)
            body += element + " " + (i + 1 < count ? between : "") + " ";
        return FromHex(body);
    };
    struct Case {
        std::string name;
        std::string element;
        std::string farElement;
    };
    const std::vector<Case> cases = {
        {"records", "12 02 08 01", "A2 01 02 08 01"},
        {"entries", "0A 04 08 01 10 05", "AA 01 04 08 01 10 05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t oneRun = SmallestBudget(repeat(c.element, "", 500));
        EXPECT_GT(oneRun, 0u);
        EXPECT_EQ(SmallestBudget(repeat(c.element, "18 07", 500)), oneRun);
        EXPECT_EQ(SmallestBudget(repeat(c.farElement, "", 500)), oneRun);
        // Each element adds its share: the budget grows with the run.
        EXPECT_GT(oneRun, SmallestBudget(repeat(c.element, "", 250)));
    }
}

}  // namespace
