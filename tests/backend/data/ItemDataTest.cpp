// Item, season-pass and shop records.
#include "backend/data/ItemData.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "RecordTesting.h"
#include "backend/data/BuyShopItem.h"
#include "backend/data/SeasonPassData.h"
#include "backend/data/ShopData.h"
#include "backend/data/ShopItemData.h"
#include "backend/data/config/ItemConf.h"
#include "backend/data/config/SeasonConf.h"

namespace Backend::Gloamkin::Data {
namespace {

using Testing::DecodeHex;
using Testing::EncodeHex;

TEST(ItemRecordsTest, Bytes) {
    ItemData item;
    item.ItemId = 7;
    // Amount 0 is left out; the date-time that was never set is written as the smallest one.
    EXPECT_EQ(EncodeHex(item), "10 07 2a 04 08 01 10 0f");
    // Starts from bytes that have no amount, so the missing field has to read as 0, and the nested
    // date-time has to give the smallest value back.
    const auto decoded = DecodeHex<ItemData>("10 07 2a 04 08 01 10 0f");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->Amount, 0);
    EXPECT_EQ(decoded->Created, Common::DateTime::MinValue());

    SeasonPassData pass;
    pass.Xp = 500;
    pass.Claimed = {0, 2};
    // 500 takes two varint bytes, f4 03: 0x74 + 3 * 128 = 116 + 384. Claimed tiers are written one
    // by one, each with its own tag, and tier 0 is kept as 20 00; dropping it would lose a claim.
    EXPECT_EQ(EncodeHex(pass), "18 f4 03 20 00 20 02");
    const auto withoutClaims = DecodeHex<SeasonPassData>("18 f4 03");
    ASSERT_TRUE(withoutClaims);
    EXPECT_TRUE(withoutClaims->Claimed.empty());

    BuyShopItem buy;
    buy.ShopId = "s";
    buy.ItemId = 7;
    buy.Amount = 1000;
    EXPECT_EQ(EncodeHex(buy), "0a 01 73 10 07 18 e8 07");

    ShopData shop;
    shop.ShopId = "s";
    // The first offer keeps all its defaults and encodes as 12 00, an entry of no bytes that still
    // holds its place in the list.
    shop.Items = {std::make_shared<ShopItemData>(), std::make_shared<ShopItemData>()};
    shop.Items[1]->ItemId = 9;
    shop.Items[1]->Price = 25;
    EXPECT_EQ(EncodeHex(shop), "0a 01 73 12 00 12 04 08 09 10 19");
}

TEST(SeasonPassDataTest, Tiers) {
    struct TierCase {
        std::int32_t xp, tier;
    };
    // A tier takes 500 experience points and the division rounds down: 499 is still tier 0, and
    // 1499 is tier 2.
    for (const auto& c : std::vector<TierCase>{{0, 0}, {499, 0}, {500, 1}, {1499, 2}}) {
        SeasonPassData pass;
        pass.Xp = c.xp;
        EXPECT_EQ(pass.Tier(), c.tier) << c.xp;
    }

    struct RemainingCase {
        std::int32_t xp, toTier, remaining;
    };
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    // The target tier itself is counted: with 1500 points the pass is at tier 3, and 5 - 3 + 1 = 3
    // tiers remain. At 3000 points the result is 5 - 6 + 1 = 0, and past that it stays at 0. For
    // the target max at tier 0 the added 1 no longer fits, so the result is held at max.
    const std::vector<RemainingCase> cases{
        {1500, 5, 3},
        {2500, 5, 1},
        {3000, 5, 0},
        {3500, 5, 0},
        // Far targets saturate instead of overflowing.
        {0, max, max},
        {0, min, 0},
        {max, min, 0},
    };
    for (const auto& c : cases) {
        SeasonPassData pass;
        pass.Xp = c.xp;
        EXPECT_EQ(pass.RemainingTiers(c.toTier), c.remaining) << c.xp << " to " << c.toTier;
    }
}

class ItemConfigTest : public Testing::RecordConfTest {};

TEST_F(ItemConfigTest, ItemAndOfferDefinitions) {
    struct Case {
        std::int32_t itemId;
        const char* name;  // null: no definition
    };
    // Items and offers have no fallback: an unknown id such as 8, or the default 0, gives no
    // definition, where an ability would get the first one.
    for (const auto& c : std::vector<Case>{{7, "Potion"}, {9, "Net"}, {8, nullptr}, {0, nullptr}}) {
        ItemData item;
        item.ItemId = c.itemId;
        ShopItemData offer;
        offer.ItemId = c.itemId;
        if (!c.name) {
            EXPECT_FALSE(item.Config()) << c.itemId;
            EXPECT_FALSE(offer.Config()) << c.itemId;
            continue;
        }
        ASSERT_TRUE(item.Config() && offer.Config()) << c.itemId;
        EXPECT_EQ(item.Config()->Name, std::optional<std::string>(c.name));
        EXPECT_EQ(offer.Config()->Name, std::optional<std::string>(c.name));
    }
}

TEST_F(ItemConfigTest, DefinitionIsKeptAcrossConfigurations) {
    ItemData item;
    item.ItemId = 7;
    // This lookup is needed before Install, since it is the one that makes the item keep the old
    // definition.
    ASSERT_TRUE(item.Config());
    Install(Testing::kOtherConf);
    EXPECT_EQ(item.Config()->Name, std::optional<std::string>("Potion"));

    // A copy keeps the definition its source resolved.
    item.Amount = 3;
    item.Id = "stack";
    const auto clone = item.Clone();
    EXPECT_NE(clone.get(), &item);
    EXPECT_EQ(clone->Id, item.Id);
    EXPECT_EQ(clone->Amount, 3);
    // The clone is made after the new configuration is in place, so a lookup of its own would find
    // the other potion and the pointers would differ.
    EXPECT_EQ(clone->Config(), item.Config());

    ItemData fresh;
    fresh.ItemId = 7;
    EXPECT_EQ(fresh.Config()->Name, std::optional<std::string>("Other potion"));
}

TEST_F(ItemConfigTest, SeasonDefinition) {
    struct Case {
        std::int32_t seasonId, expected;
    };
    // Unlike items, a season has a fallback: the unknown season 99 resolves to season 1.
    for (const auto& c : std::vector<Case>{{2, 2}, {1, 1}, {99, 1}}) {
        SeasonPassData pass;
        pass.SeasonId = c.seasonId;
        ASSERT_TRUE(pass.Config()) << c.seasonId;
        EXPECT_EQ(pass.Config()->Id, c.expected) << c.seasonId;
    }
    // With no seasons configured there is nothing to fall back to, so the lookup gives null even
    // for an id that was valid before.
    Install(R"({"Items": []})");
    SeasonPassData none;
    none.SeasonId = 1;
    EXPECT_FALSE(none.Config());
}

TEST(ItemRecordsTest, NoConfigurationYetResolvesLater) {
    // This test has no fixture, so it remembers the global configuration itself and puts it back
    // on its last line for the tests that follow.
    const auto previous = Config::Conf::Data();
    Config::Conf::SetData(nullptr);
    ItemData item;
    item.ItemId = 7;
    // The same item is asked again after the Load, which shows that a failed lookup is not
    // remembered.
    EXPECT_FALSE(item.Config());
    std::string error;
    ASSERT_TRUE(Config::Conf::Load(Testing::kRecordConf, &error)) << error;
    EXPECT_TRUE(item.Config());
    Config::Conf::SetData(previous);
}

}  // namespace
}  // namespace Backend::Gloamkin::Data
