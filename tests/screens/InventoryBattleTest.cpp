// The battle's item path through the inventory: the battle's inventory button opens the screen, a heal
// item is chosen and used, the screen goes, and the item is sent with the enemy tapped as its target.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "backend/data/UpdateAllItems.h"
#include "platform/engine/SceneManager.h"
#include "screens/InventoryScene.h"
#include "screens/InventoryUI.h"
#include "tests/battle/BattleFixture.h"

namespace BattleTest {
namespace {

using Harrowlane::Core::UI::InventoryUI;
using Strings = std::vector<std::string>;

TEST_F(BattleFixture, AHealItemFromTheInventoryGoesToTheTappedTarget) {
    nlohmann::json conf = nlohmann::json::parse(kConf);
    conf["Items"].push_back({{"Id", 6}, {"Name", "Potion"}, {"ItemType", "Heal"}});
    conf["Items"].push_back(
        {{"Id", 9}, {"Name", "Token"}, {"ItemType", "NFT"}, {"IsNft", true}, {"IsConvertable", true}});
    std::string error;
    ASSERT_NE(D::Config::Conf::Load(conf.dump(), &error), nullptr) << error;
    InventoryScene::Register();
    Platform::SceneManager::Register(std::string(InventoryScene::Name), &InventoryScene::Build);

    BattleManager& b = Open();
    Deliver(Opening());
    Frames(1);
    ASSERT_TRUE(b.waitingForPlayerAction);
    D::UpdateAllItems items;
    for (auto [id, item, created] : {std::tuple{"potion-1", 6, 2}, std::tuple{"NFT5", 9, 1}}) {
        auto stack = std::make_shared<D::ItemData>();
        stack->Id = id;
        stack->ItemId = item;
        stack->Amount = 3;
        stack->Created.Ticks = created;
        items.Items.push_back(stack);
    }
    Deliver(items);

    Tap("InventoryButton");
    Seconds(0.6);
    Frames(3);
    auto* inventory = Platform::FindObjectOfType<InventoryUI>();
    ASSERT_NE(inventory, nullptr);
    ASSERT_EQ(inventory->ItemWidgets().size(), 2u);
    // The token cannot be redeemed from a battle, nor used in it.
    Tap("ItemCell");
    EXPECT_EQ(InventoryUI::SelectedItem()->Id, "NFT5");
    EXPECT_FALSE(inventory->SelectedUse->interactable);
    Tap(std::string("RecentCategoryBtn"));
    EXPECT_EQ(InventoryUI::SelectedItem()->Id, "potion-1");
    ASSERT_TRUE(inventory->SelectedUse->interactable);
    Tap("UseButton");
    EXPECT_EQ(b.selectedItem ? b.selectedItem->Id : std::nullopt, "potion-1");
    Seconds(0.6);
    Frames(3);
    EXPECT_EQ(Platform::FindObjectOfType<InventoryUI>(), nullptr);

    Frames(20);
    TapModel(*b.OtherMonsters[0]);
    EXPECT_EQ(Sent(), Strings{"940 slot 0 item potion-1 -> 2"});
}

}  // namespace
}  // namespace BattleTest
