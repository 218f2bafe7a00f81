// The inventory as its scene builds it, over the loopback game server: what can be used where, token
// items in and out of battle, the claim page, the order of Recent and the reuse of cells.
#include "screens/InventoryUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/controller/BattleManager.h"
#include "platform/engine/Application.h"
#include "screens/InventoryScene.h"
#include "shell/Shell.h"
#include "tests/screens/MenuScreenFixture.h"

namespace {

using namespace MenuScreenTest;
using Harrowlane::Core::Battle::BattleManager;
using Harrowlane::Core::UI::InventoryItem;
using Harrowlane::Core::UI::InventoryUI;

enum class Fight { None, Wild, Player };

class InventoryTest : public MenuScreenFixture {
public:
    InventoryUI& OpenInventory() {
        InventoryScene::Register();
        Open("Inventory", &InventoryScene::Build);
        ui = Platform::FindObjectOfType<InventoryUI>();
        EXPECT_NE(ui, nullptr);
        return *ui;
    }
    // A battle controller standing in the scene, or none.
    void SetFight(Fight fight) {
        if (battle_)
            Platform::Destroy(battle_->GetGameObject());
        battle_ = nullptr;
        if (fight != Fight::None) {
            battle_ = &Platform::GameObject::Create("Battle").AddComponent<BattleManager>();
            battle_->IsPvp = fight == Fight::Player;
        }
        Frames(1);
    }
    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const auto& cell : ui->ItemWidgets())
            titles.push_back(cell->TitleText->text());
        return titles;
    }
    bool UseOn() const { return ui->SelectedUse->interactable; }

    InventoryUI* ui = nullptr;

private:
    BattleManager* battle_ = nullptr;
};

TEST_F(InventoryTest, WhatCanBeUsedDependsOnTheBattleAndTheType) {
    // Cosmetic, Abilities, Evolve, Key, EXP, Gear, Heal, Catch, Potential, NFT.
    struct Case {
        const char* name;
        Fight fight;
        std::vector<bool> usable;
    };
    const Case cases[] = {
        {"no battle", Fight::None, {false, true, true, true, true, true, true, false, true, false}},
        {"wild battle", Fight::Wild, {false, false, false, false, false, false, true, true, false, false}},
        {"player battle",
         Fight::Player,
         {false, false, false, false, false, false, true, false, false, false}},
    };
    OpenInventory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFight(c.fight);
        for (std::int32_t type = 0; type < 10; ++type) {
            EXPECT_EQ(InventoryUI::CanUse(type), c.usable[static_cast<std::size_t>(type)]) << "type " << type;
            // The screen's use button agrees, for a stack of that type chosen first.
            DeliverItems({Stack("s", 100 + type)});
            EXPECT_EQ(UseOn(), c.usable[static_cast<std::size_t>(type)]) << "type " << type;
            EXPECT_EQ(TextOf("UseButton"), InventoryUI::UseText);
        }
        EXPECT_FALSE(InventoryUI::CanUse(10));
        EXPECT_FALSE(InventoryUI::CanUse(-1));
    }
}

// Out of battle a token is redeemed when it converts; in a battle only the battle's rules count, so a
// token that is not a heal item cannot be handed to the battle.
TEST_F(InventoryTest, TokenItemsRedeemOutOfBattleAndFollowTheBattleRulesInIt) {
    struct Case {
        const char* name;
        Fight fight;
        std::int32_t item;
        const char* label;
        bool usable;
    };
    const Case cases[] = {
        {"converts, no battle", Fight::None, 201, InventoryUI::RedeemText, true},
        {"does not convert, no battle", Fight::None, 202, InventoryUI::RedeemText, false},
        {"heal token, no battle", Fight::None, 203, InventoryUI::RedeemText, true},
        {"converts, wild battle", Fight::Wild, 201, InventoryUI::UseText, false},
        {"does not convert, wild battle", Fight::Wild, 202, InventoryUI::UseText, false},
        {"heal token, wild battle", Fight::Wild, 203, InventoryUI::UseText, true},
        {"converts, player battle", Fight::Player, 201, InventoryUI::UseText, false},
    };
    OpenInventory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetFight(c.fight);
        DeliverItems({Stack("NFT7", c.item)});
        EXPECT_EQ(TextOf("UseButton"), c.label);
        EXPECT_EQ(UseOn(), c.usable);
        EXPECT_TRUE(Shown("RedeemInfo"));
    }
    // A plain item hides the note.
    SetFight(Fight::None);
    DeliverItems({Stack("s", 106)});
    EXPECT_FALSE(Shown("RedeemInfo"));
}

TEST_F(InventoryTest, ATokenOpensItsClaimPageWithTheIdAsOneSegment) {
    struct Case {
        const char* id;
        const char* page;
    };
    const Case cases[] = {
        {"NFT123", "https://app.harrowlane.example/inventory/123/claim"},
        {"NFT1/../2?x=3", "https://app.harrowlane.example/inventory/1%2F%2E%2E%2F2%3Fx%3D3/claim"},
        {"a b#c", "https://app.harrowlane.example/inventory/a%20b%23c/claim"},
    };
    std::vector<std::string> opened;
    Platform::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    OpenInventory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        DeliverItems({Stack(c.id, 201)});
        opened.clear();
        Tap("UseButton");
        EXPECT_EQ(opened, std::vector<std::string>{c.page});
        // The screen stays.
        EXPECT_NE(Platform::FindObjectOfType<InventoryUI>(), nullptr);
    }
    Platform::Application::SetUrlOpener(nullptr);
}

// Newest first; equal times keep the store's order. A stack whose item the configuration lacks is listed
// under its number, cannot be used and belongs to no category.
TEST_F(InventoryTest, RecentOrdersByTimeKeepingTheStoreOrderOnTies) {
    OpenInventory();
    DeliverItems({Stack("a", 104, 1, 5), Stack("b", 106, 2, 9), Stack("c", 107, 1, 9), Stack("d", 105, 1, 1),
                  Stack("e", 999, 4, 9, 12)});
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Potion", "Net", "999", "Candy", "Ring"}));

    InventoryItem& unknown = *ui->ItemWidgets()[2];
    EXPECT_EQ(unknown.AmountText->text(), "x4");
    EXPECT_EQ(unknown.SerialText->text(), "#12");
    EXPECT_EQ(ui->ItemWidgets()[0]->SerialText->text(), "");
    Tap(*unknown.SelectBtn);
    EXPECT_EQ(InventoryUI::SelectedItem()->Id, "e");
    EXPECT_FALSE(UseOn());

    Tap("CategoryButton6");  // heal
    EXPECT_EQ(Titles(), (std::vector<std::string>{"Potion"}));
    EXPECT_TRUE(UseOn());

    // A long list of few distinct times, where an unstable sort would reorder ties.
    std::vector<std::shared_ptr<D::ItemData>> many;
    std::vector<std::string> expected[3];
    for (int i = 0; i < 60; ++i) {
        const int time = (i * 7) % 3;
        many.push_back(Stack("s" + std::to_string(i), 104, 1, time));
        expected[2 - time].push_back("s" + std::to_string(i));
    }
    DeliverItems(many);
    Tap("RecentCategoryBtn");
    std::vector<std::string> order, wanted;
    for (const auto& cell : ui->ItemWidgets())
        order.push_back(*cell->Data->Id);
    for (const auto& ids : expected)
        wanted.insert(wanted.end(), ids.begin(), ids.end());
    EXPECT_EQ(order, wanted);
}

// An update rebuilds the category shown and chooses its first cell again; the cells are reused, so
// categories and updates back and forth never make more cells than the longest list.
TEST_F(InventoryTest, AnItemUpdateRebuildsAndChoosesTheFirstCellWithoutNewCells) {
    OpenInventory();
    DeliverItems({Stack("a", 106, 1, 3), Stack("b", 106, 1, 2), Stack("c", 104, 1, 1)});
    ASSERT_EQ(ui->ItemWidgets().size(), 3u);
    Tap(*ui->ItemWidgets()[1]->SelectBtn);
    EXPECT_EQ(InventoryUI::SelectedItem()->Id, "b");
    EXPECT_TRUE(ui->ItemWidgets()[1]->Highlight->ActiveSelf());

    Tap("CategoryButton6");
    EXPECT_EQ(ui->CurrentCategory(), 6);
    DeliverItems({Stack("a", 106, 5, 3), Stack("b", 106, 1, 2), Stack("c", 104, 1, 1)});
    EXPECT_EQ(ui->CurrentCategory(), 6);
    ASSERT_EQ(ui->ItemWidgets().size(), 2u);
    EXPECT_EQ(InventoryUI::SelectedItem()->Id, "a");
    EXPECT_EQ(ui->ItemWidgets()[0]->AmountText->text(), "x5");
    EXPECT_TRUE(ui->ItemWidgets()[0]->Highlight->ActiveSelf());
    EXPECT_FALSE(ui->ItemWidgets()[1]->Highlight->ActiveSelf());

    for (const char* tab : {"RecentCategoryBtn", "CategoryButton4", "RecentCategoryBtn", "CategoryButton0"})
        Tap(tab);
    DeliverItems({Stack("a", 106, 1, 3), Stack("b", 106, 1, 2), Stack("c", 104, 1, 1)});
    EXPECT_EQ(ui->ItemWidgetPool().size(), 3u);
    // An empty category shows no details.
    EXPECT_TRUE(ui->ItemWidgets().empty());
    EXPECT_FALSE(Shown("Details"));
    EXPECT_EQ(InventoryUI::SelectedItem(), nullptr);
}

// Out of battle a plain item opens the monster screen over the inventory, which stays; closing waits
// for the exit tweens, then unloads and shows the HUD.
TEST_F(InventoryTest, UseOpensTheMonsterScreenAndCloseShowsTheHudAfterTheTransition) {
    bool monsters = false;
    Platform::SceneManager::Register(std::string(InventoryUI::MonstersScene),
                                     [&](Platform::Scene) { monsters = true; });
    OpenInventory();
    DeliverItems({Stack("s", 104)});
    Tap("UseButton");
    Frames(3);
    EXPECT_TRUE(monsters);
    EXPECT_NE(Platform::FindObjectOfType<InventoryUI>(), nullptr);

    Shell().OverlayUI(true);
    Tap("CloseButton");
    EXPECT_FALSE(Shell().IsUIOverlayed());
    EXPECT_NE(Platform::FindObjectOfType<InventoryUI>(), nullptr);
    EXPECT_FALSE(hud->shown);
    Frames(static_cast<int>(Harrowlane::Core::Shell::TransitionSeconds() * 30) + 4);
    EXPECT_EQ(Platform::FindObjectOfType<InventoryUI>(), nullptr);
    EXPECT_TRUE(hud->shown);
}

}  // namespace
