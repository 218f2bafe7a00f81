// The shop as its scene builds it, over the loopback game server whose room script answers GetShopData
// and BuyShopItem: offers by category, the amount and its total, the purchase and its confirmation, and
// shop data that is not this shop's.
#include "screens/ShopUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/data/BuyShopItem.h"
#include "backend/data/GetShopData.h"
#include "backend/data/ShopData.h"
#include "screens/ShopScene.h"
#include "tests/screens/MenuScreenFixture.h"

namespace {

using namespace MenuScreenTest;
using Harrowlane::Core::UI::Shop::ShopUI;
using R = TestPeers::RoomScript;

std::shared_ptr<D::ShopItemData> Offer(std::int32_t item, std::int32_t price) {
    auto offer = std::make_shared<D::ShopItemData>();
    offer->ItemId = item;
    offer->Price = price;
    return offer;
}

D::ShopData Shop(std::optional<std::string> id, std::vector<std::shared_ptr<D::ShopItemData>> offers) {
    D::ShopData data;
    data.ShopId = std::move(id);
    data.Items = std::move(offers);
    return data;
}

// Heal (two offers), an item the configuration lacks, catch, and an EXP item whose total passes 2^31.
std::vector<std::shared_ptr<D::ShopItemData>> KeeperOffers() {
    return {Offer(106, 25), Offer(999, 1), Offer(107, 40), Offer(104, 3'000'000), Offer(203, 70)};
}

class ShopTest : public MenuScreenFixture {
public:
    ShopTest() {
        script.SetRule<D::GetShopData>([this](const D::GetShopData& r) {
            return R::Answers(Shop(r.ShopId, r.ShopId == "keeper" ? KeeperOffers() : offers));
        });
        script.SetRule<D::BuyShopItem>([](const D::BuyShopItem& r) {
            D::ItemData bought;
            bought.Id = "bought-" + std::to_string(r.ItemId);
            bought.ItemId = r.ItemId;
            bought.Amount = r.Amount;
            return R::Answers(bought);
        });
    }

    ShopUI& OpenShop(std::optional<std::string> shopId) {
        // The keeper's shop answers with offers of its own, whatever `offers` holds.
        const bool expectOffers = shopId == "keeper" || !offers.empty();
        Backend::Server::Store()->OpenShopId = std::move(shopId);
        ShopScene::Register();
        Open("Store", &ShopScene::Build);
        ui = Platform::FindObjectOfType<ShopUI>();
        EXPECT_NE(ui, nullptr);
        EXPECT_TRUE(script.WaitForRequests(1));
        EXPECT_TRUE(TestSupport::FramesUntil([&] { return ui && (!ui->Items().empty() || !expectOffers); }));
        return *ui;
    }

    std::vector<std::int32_t> Cells() const {
        std::vector<std::int32_t> ids;
        for (const auto& cell : ui->ItemWidgets())
            ids.push_back(cell->Data->ItemId);
        return ids;
    }
    void TapTimes(const std::string& name, int n) {
        for (int i = 0; i < n; ++i)
            Tap(name);
    }

    std::vector<std::shared_ptr<D::ShopItemData>> offers;
    ShopUI* ui = nullptr;
};

TEST_F(ShopTest, TheOpenShopIsAskedForAndItsOffersShowByCategory) {
    OpenShop("keeper");
    const auto asked = script.RequestsOf<D::GetShopData>();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].ShopId, "keeper");
    EXPECT_EQ(ui->ShopId(), "keeper");
    // The offer without a configured item is skipped; the first offer's category is shown.
    EXPECT_EQ(ui->Items().size(), 4u);
    EXPECT_EQ(Cells(), (std::vector<std::int32_t>{106, 203}));
    EXPECT_EQ(ui->SelectedItem()->ItemId, 106);
    EXPECT_EQ(TextOf("Total"), "25");
    EXPECT_EQ(ui->ItemWidgets()[1]->TitleText->text(), "Elixir");
    EXPECT_EQ(ui->ItemWidgets()[1]->PriceText->text(), "70");
    struct Tab {
        const char* name;
        bool shown;
    };
    for (const Tab& tab :
         {Tab{"CategoryHeal", true}, Tab{"CategoryCatch", true}, Tab{"CategoryEXP", true},
          Tab{"CategoryGear", false}, Tab{"CategoryNFT", false}, Tab{"CategoryCosmetic", false}})
        EXPECT_EQ(Shown(tab.name), tab.shown) << tab.name;
}

TEST_F(ShopTest, AShopWithoutOneNamedIsTheDefaultShop) {
    offers = {Offer(107, 40)};
    OpenShop(std::nullopt);
    EXPECT_EQ(script.RequestsOf<D::GetShopData>().at(0).ShopId, "default");
    EXPECT_EQ(Cells(), std::vector<std::int32_t>{107});
}

// The amount stays within 1 and 1000, and the total is the amount times the unit price, past 2^31 too.
TEST_F(ShopTest, TheAmountStaysWithinItsBoundsAndTheTotalFollowsIt) {
    OpenShop("keeper");
    Tap("CategoryEXP");
    ASSERT_EQ(ui->SelectedItem()->ItemId, 104);
    struct Step {
        const char* button;
        int taps;
        const char* amount;
        const char* total;
    };
    const Step steps[] = {
        {"AmountDown", 1, "1", "3000000"},       {"AmountUp", 2, "3", "9000000"},
        {"AmountUp", 998, "1000", "3000000000"}, {"AmountDown", 1, "999", "2997000000"},
        {"AmountUp", 1, "1000", "3000000000"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " x" + std::to_string(s.taps));
        TapTimes(s.button, s.taps);
        EXPECT_EQ(TextOf("Amount"), s.amount);
        EXPECT_EQ(TextOf("Total"), s.total);
    }
    // Reset, and another offer chosen, start again at 1.
    Tap("CancelButton");
    EXPECT_EQ(TextOf("Amount"), "1");
    EXPECT_EQ(TextOf("Total"), "3000000");
    TapTimes("AmountUp", 4);
    Tap("CategoryHeal");
    EXPECT_EQ(ui->SelectedAmount(), 1);
    EXPECT_EQ(TextOf("Total"), "25");
}

TEST_F(ShopTest, ThreeBoughtThenTheNextItemUpdateTurnsConfirmOnAgain) {
    OpenShop("keeper");
    script.HoldAnswers();
    TapTimes("AmountUp", 2);
    Tap("ConfirmButton");
    EXPECT_FALSE(ui->ConfirmButton->interactable);
    ASSERT_TRUE(script.WaitForRequests(2));
    const auto bought = script.RequestsOf<D::BuyShopItem>();
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].ShopId, "keeper");
    EXPECT_EQ(bought[0].ItemId, 106);
    EXPECT_EQ(bought[0].Amount, 3);
    Tap("ConfirmButton");  // off: nothing more is sent
    Frames(5);
    EXPECT_EQ(script.RequestsOf<D::BuyShopItem>().size(), 1u);

    script.ReleaseAnswers();
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return ui->ConfirmButton->interactable; }));
    EXPECT_EQ(TextOf("Amount"), "1");
    EXPECT_EQ(TextOf("Total"), "25");
    EXPECT_EQ(ui->SelectedItem()->ItemId, 106);
}

// An item gained with no offer chosen (an empty shop, or before the offers came) only turns confirm on
// and sets the amount back.
TEST_F(ShopTest, AnItemUpdateWithNoOfferChosenOnlyResetsConfirmAndAmount) {
    OpenShop("default");
    ASSERT_TRUE(ui->Items().empty());
    ui->ConfirmButton->interactable = false;
    Deliver(*Stack("gift", 106, 2));
    EXPECT_TRUE(ui->ConfirmButton->interactable);
    EXPECT_EQ(ui->SelectedAmount(), 1);
    EXPECT_EQ(ui->SelectedItem(), nullptr);
    EXPECT_TRUE(ui->ItemWidgets().empty());
    EXPECT_FALSE(Shown("Details"));
}

TEST_F(ShopTest, AnItemGainedBeforeTheOffersArriveChangesNothingElse) {
    script.HoldAnswers();
    Backend::Server::Store()->OpenShopId = "keeper";
    ShopScene::Register();
    Open("Store", &ShopScene::Build);
    ui = Platform::FindObjectOfType<ShopUI>();
    ASSERT_NE(ui, nullptr);
    Deliver(*Stack("gift", 106, 2));
    EXPECT_EQ(ui->SelectedItem(), nullptr);
    script.ReleaseAnswers();
    ASSERT_TRUE(TestSupport::FramesUntil([&] { return !ui->Items().empty(); }));
    EXPECT_EQ(Cells(), (std::vector<std::int32_t>{106, 203}));
    EXPECT_EQ(TextOf("Amount"), "1");
}

// A late answer for an earlier shop is not this shop's; data without a shop id is taken.
TEST_F(ShopTest, ShopDataOfAnotherShopIsIgnored) {
    OpenShop("keeper");
    Tap("CategoryCatch");
    Deliver(Shop("default", {Offer(105, 9)}));
    EXPECT_EQ(ui->Items().size(), 4u);
    EXPECT_EQ(Cells(), std::vector<std::int32_t>{107});
    EXPECT_FALSE(Shown("CategoryGear"));
    Tap("ConfirmButton");
    ASSERT_TRUE(script.WaitForRequests(2));
    EXPECT_EQ(script.RequestsOf<D::BuyShopItem>().at(0).ItemId, 107);

    Deliver(Shop(std::nullopt, {Offer(105, 9)}));
    EXPECT_EQ(Cells(), std::vector<std::int32_t>{105});
    EXPECT_TRUE(Shown("CategoryGear"));
    EXPECT_FALSE(Shown("CategoryHeal"));
}

// Switching categories back and forth reuses the hidden cells before making new ones.
TEST_F(ShopTest, CategoriesBackAndForthMakeNoNewCells) {
    OpenShop("keeper");
    ASSERT_EQ(ui->ItemWidgetPool().size(), 2u);
    for (const char* tab : {"CategoryCatch", "CategoryHeal", "CategoryCatch", "CategoryEXP", "CategoryHeal"})
        Tap(tab);
    EXPECT_EQ(Cells(), (std::vector<std::int32_t>{106, 203}));
    EXPECT_EQ(ui->ItemWidgetPool().size(), 2u);
    EXPECT_EQ(ui->ItemWidgets()[0]->Highlight->ActiveSelf(), true);
    EXPECT_EQ(ui->ItemWidgets()[1]->Highlight->ActiveSelf(), false);
}

// Closing unloads the shop at once and shows the HUD again.
TEST_F(ShopTest, CloseUnloadsAtOnceAndShowsTheHud) {
    OpenShop("keeper");
    Shell().OverlayUI(true);
    Tap("CloseButton");
    Frames(2);
    EXPECT_EQ(Platform::FindObjectOfType<ShopUI>(), nullptr);
    EXPECT_TRUE(hud->shown);
    EXPECT_FALSE(Shell().IsUIOverlayed());
}

}  // namespace
