/*
 * Keeps the player's item stacks and answers shop listings and purchases from fixed tables of
 * items, offers and starting stacks. The item table also yields the configuration entries and
 * pictures, so the ItemId of an offer or stack has to name a row in it. SetPlayer should come
 * before the first purchase, since Buy sends that record back with the wallet's balance filled in.
 * Buy charges the wallet before it touches a stack and does both under the mutex, so a refusal
 * changes nothing and readers of the stacks see a purchase whole or not at all.
 */
#include "tools/sandbox/SandboxShop.h"

#include <algorithm>
#include <cmath>

#include "backend/common/GameError.h"
#include "backend/data/BuyShopItem.h"
#include "backend/data/GetShopData.h"
#include "backend/data/ShopData.h"
#include "platform/content/ImageEncoder.h"
#include "platform/engine/Log.h"

namespace Tools {

namespace {

namespace D = Backend::Gloamkin::Data;
using TestPeers::RoomScript;

// Rows that leave out the two flags get false for both. Rarity also decides the picture: anything
// but "Common" is drawn with a ring.
struct Item {
    std::int32_t Id;
    const char* Name;
    const char* Type;
    const char* Rarity;
    bool IsNft = false;
    bool IsConvertable = false;
};
const Item kItems[] = {
    {1, "Small Potion", "Heal", "Common"},
    {2, "Great Potion", "Heal", "Rare"},
    {3, "Capture Net", "Catch", "Common"},
    {4, "Ember Candy", "EXP", "Common"},
    {5, "Rune Shard", "Potential", "Epic"},
    {6, "Iron Band", "Gear", "Rare"},
    {7, "Skill Scroll", "Abilities", "Rare"},
    {8, "Evolution Stone", "Evolve", "Legendary"},
    {9, "Old Key", "Key", "Common"},
    {10, "Straw Hat", "Cosmetic", "Common"},
    {11, "Keeper Token", "NFT", "Special", true, true},
    {12, "Founder Badge", "NFT", "Special", true, false},
};

// Shop and ItemId together identify an offer; Price is in coins for one piece.
struct Offer {
    const char* Shop;
    std::int32_t ItemId;
    std::int32_t Price;
};
const Offer kOffers[] = {
    {"default", 1, 50}, {"default", 2, 120}, {"default", 3, 80}, {"keeper", 4, 30}, {"keeper", 5, 200},
};

// Serial is nonzero only for the two NFT stacks, and DaysAgo counts back from kDay0.
struct Stack {
    const char* Id;
    std::int32_t ItemId, Amount, Serial, DaysAgo;
};
// Each ItemId appears once, and Buy keeps it so by growing the stack it finds.
const Stack kStacks[] = {
    {"stack-potion", 1, 5, 0, 1}, {"stack-net", 3, 3, 0, 2},    {"stack-candy", 4, 10, 0, 5},
    {"NFT1001", 11, 1, 17, 9},    {"NFT1002", 12, 1, 3, 30},    {"stack-hat", 10, 1, 0, 3},
    {"stack-rune", 5, 2, 0, 1},   {"stack-great", 2, 1, 0, 12},
};
// When the sandbox's stacks were made: days before 2026-12-01.
constexpr std::int64_t kDay0 = Backend::Common::DateTime::UnixEpochTicks +
                               std::int64_t{1'796'083'200} * Backend::Common::DateTime::TicksPerSecond;

// A picture drawn by code: a disc of the item type's colour on a transparent square, with a lighter ring
// for rarer items.
std::string Disc(std::uint8_t r, std::uint8_t g, std::uint8_t b, bool ring) {
    Platform::Sprite picture;
    constexpr int kSize = 64;
    picture.Size = {kSize, kSize};
    // The new bytes are zero, so everything outside the disc stays transparent.
    picture.Pixels.resize(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float d = std::hypot(static_cast<float>(x) - 31.5f, static_cast<float>(y) - 31.5f);
            std::uint8_t* p = &picture.Pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
            // The ring is white and covers distances above 24 up to the disc's edge at 30: pixel
            // 58 of row 31 lies about 26.5 from the centre and falls in it.
            const bool edge = ring && d > 24.0f;
            if (d <= 30.0f) {
                p[0] = edge ? 255 : r;
                p[1] = edge ? 255 : g;
                p[2] = edge ? 255 : b;
                p[3] = 255;
            }
        }
    const std::vector<std::uint8_t> png = Platform::ImageEncoder::Png(picture);
    return std::string(png.begin(), png.end());
}

}  // namespace

// Both flags are written for every item, false ones included, in table order.
nlohmann::json SandboxItemConfs() {
    nlohmann::json items = nlohmann::json::array();
    for (const Item& item : kItems)
        items.push_back({{"Id", item.Id},
                         {"Name", item.Name},
                         {"ItemType", item.Type},
                         {"Rarity", item.Rarity},
                         {"IsNft", item.IsNft},
                         {"IsConvertable", item.IsConvertable}});
    return items;
}

std::vector<SandboxPicture> SandboxItemPictures() {
    std::vector<SandboxPicture> pictures;
    for (const Item& item : kItems) {
        // Spreads the colours by id within 60 to 239, so the value and 255 minus it both fit a
        // byte: id 1 gives 97, id 5 gives 65.
        const auto shade = static_cast<std::uint8_t>(60 + (item.Id * 37) % 180);
        // The string_view makes this compare the text and not the two pointers.
        const bool rare = std::string_view(item.Rarity) != "Common";
        pictures.push_back({"Assets/Items/item_" + std::to_string(item.Id) + ".png",
                            "items/item_" + std::to_string(item.Id) + ".png",
                            Disc(shade, static_cast<std::uint8_t>(255 - shade), 120, rare)});
    }
    // Experience has no row in kItems, so its picture is added by hand.
    pictures.push_back({"Assets/Items/XP.png", "items/xp.png", Disc(250, 200, 40, true)});
    return pictures;
}

SandboxShop::SandboxShop(SandboxWallet& wallet) : wallet_(wallet) {
    for (const Stack& s : kStacks) {
        auto stack = std::make_shared<D::ItemData>();
        stack->Id = s.Id;
        stack->ItemId = s.ItemId;
        stack->Amount = s.Amount;
        stack->SerialNumber = s.Serial;
        // Counted from a fixed day and not from the clock, so creation times and their order are
        // the same in every run.
        stack->Created.Ticks = kDay0 - s.DaysAgo * Backend::Common::DateTime::TicksPerDay;
        stacks_.push_back(stack);
    }
}

// Replaces the whole record; its coins and diamonds are overwritten from the wallet at each
// purchase.
void SandboxShop::SetPlayer(const D::PlayerData& player) {
    std::lock_guard lock(mutex_);
    player_ = player;
}

// Goes from stack id to stack to item row: "NFT1001" gives 11 and "NFT". The result is empty when
// the stack is unknown or its item has no row.
std::optional<std::pair<std::int32_t, std::string>> SandboxShop::ItemOfStack(
    const std::string& stackId) const {
    std::lock_guard lock(mutex_);
    for (const auto& stack : stacks_)
        if (stack && stack->Id == stackId)
            for (const Item& item : kItems)
                if (item.Id == stack->ItemId)
                    return std::pair<std::int32_t, std::string>{item.Id, item.Type};
    return std::nullopt;
}

// Returns clones because Buy changes amounts in place; a caller can read them after the lock is
// gone.
std::vector<std::shared_ptr<D::ItemData>> SandboxShop::Stacks() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<D::ItemData>> copies;
    for (const auto& stack : stacks_)
        copies.push_back(stack->Clone());
    return copies;
}

void SandboxShop::ServeOn(RoomScript& script) {
    // This rule reads only constant tables, so it captures nothing and takes no lock.
    script.SetRule<D::GetShopData>([](const D::GetShopData& request) {
        D::ShopData shop;
        shop.ShopId = request.ShopId;
        for (const Offer& offer : kOffers) {
            if (!request.ShopId || *request.ShopId != offer.Shop)
                continue;
            auto item = std::make_shared<D::ShopItemData>();
            item->ItemId = offer.ItemId;
            item->Price = offer.Price;
            shop.Items.push_back(item);
        }
        // An unknown or missing shop id still gets an answer, a shop without items, and not a
        // GameError.
        if (shop.Items.empty())
            Platform::Log::Warning("sandbox: GetShopData for an unknown shop \"{}\"",
                                   Platform::Log::OneLine(request.ShopId.value_or("")));
        return RoomScript::Answers(shop);
    });
    script.SetRule<D::BuyShopItem>([this](const D::BuyShopItem& request) {
        return Buy(request.ShopId, request.ItemId, request.Amount);
    });
}

// Checks offer, amount and balance in that order, then pays and grows the stack. Two of item 2
// from "default" cost 240 coins, and the starting stack of 1 becomes 3.
std::vector<TestPeers::Bytes> SandboxShop::Buy(const std::optional<std::string>& shopId, std::int32_t itemId,
                                               std::int32_t amount) {
    const auto refuse = [](std::string text) {
        Backend::Common::Data::GameError error;
        error.ErrorMessage = std::move(text);
        return RoomScript::Answers(error);
    };
    // Stays null when the shop id is missing, or when the item is sold only in another shop.
    const Offer* offer = nullptr;
    for (const Offer& o : kOffers)
        if (shopId && *shopId == o.Shop && o.ItemId == itemId)
            offer = &o;
    if (!offer)
        return refuse("This offer is not in the shop");
    // The lower bound keeps a zero or negative amount from costing nothing or paying coins out.
    if (amount < 1 || amount > 1000)
        return refuse("You can buy 1 to 1000 at once");
    std::lock_guard lock(mutex_);
    const std::int64_t cost = static_cast<std::int64_t>(amount) * offer->Price;
    // This is the last step that can refuse, so once coins are spent the purchase always goes on
    // to the stack.
    const std::optional<SandboxWallet::Balance> left = wallet_.SpendCoins(cost);
    if (!left)
        return refuse("Not enough coins");
    player_.Coins = left->Coins;
    player_.Diamonds = left->Diamonds;
    auto stack =
        std::find_if(stacks_.begin(), stacks_.end(), [&](const auto& s) { return s->ItemId == itemId; });
    // Needed for an offer whose item the player has no stack of; the purchase then opens one.
    if (stack == stacks_.end()) {
        auto fresh = std::make_shared<D::ItemData>();
        fresh->Id = "bought-" + std::to_string(++bought_);
        fresh->ItemId = itemId;
        fresh->Created.Ticks = kDay0;
        stacks_.push_back(fresh);
        // push_back may move the vector's storage, which invalidates the old iterator, so it is
        // taken again.
        stack = stacks_.end() - 1;
    }
    (*stack)->Amount += amount;
    // Sends the stack's full new amount, not the number bought: 5 more of a stack of 10 is sent as
    // 15.
    return RoomScript::Answers(**stack, player_);
}

}  // namespace Tools
