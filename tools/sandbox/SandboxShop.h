#pragma once
// The sandbox's items and shops: item definitions of every type for the configuration document (heal,
// catch, experience, a token that converts and one that does not, ...), the player's starting stacks
// created on different days, the pictures of the items drawn by code for the content catalog, and the
// room script's rules for the shop's two requests.
//
// Shops: "default" (heal and catch items) and "keeper" (experience and potential items). A purchase of
// an offer the shop has answers with the grown stack, then the player record with the coins left in the
// player's wallet (SandboxWallet.h); one the player cannot pay, or of an offer or shop that does not
// exist, with a GameError, and nothing taken. Stacks live as long as the sandbox, coins as long as the
// wallet. Thread-safe: the rules run on the game-server peer's thread.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/data/ItemData.h"
#include "backend/data/PlayerData.h"
#include "peers/RoomScript.h"
#include "tools/sandbox/SandboxPicture.h"
#include "tools/sandbox/SandboxWallet.h"

namespace Tools {

// The "Items" array of the configuration document.
nlohmann::json SandboxItemConfs();
// One picture per configured item, and "Assets/Items/XP.png".
std::vector<SandboxPicture> SandboxItemPictures();

class SandboxShop {
public:
    // Pays from the wallet, which must outlive the shop.
    explicit SandboxShop(SandboxWallet& wallet);
    // The player record the shop sends back after a purchase, with the wallet's coins and diamonds; set
    // at authentication.
    void SetPlayer(const Backend::Gloamkin::Data::PlayerData& player);
    // The item definition number and type ("Heal", "Catch", ...) of the player's stack with this id.
    std::optional<std::pair<std::int32_t, std::string>> ItemOfStack(const std::string& stackId) const;
    // The player's stacks, for the full state sent at authentication.
    std::vector<std::shared_ptr<Backend::Gloamkin::Data::ItemData>> Stacks() const;
    // Sets the GetShopData and BuyShopItem rules on the script; the shop must outlive it.
    void ServeOn(TestPeers::RoomScript& script);

private:
    std::vector<TestPeers::Bytes> Buy(const std::optional<std::string>& shopId, std::int32_t itemId,
                                      std::int32_t amount);

    SandboxWallet& wallet_;
    mutable std::mutex mutex_;
    Backend::Gloamkin::Data::PlayerData player_;                              // guarded by mutex_
    std::vector<std::shared_ptr<Backend::Gloamkin::Data::ItemData>> stacks_;  // guarded by mutex_
    int bought_ = 0;                                                          // guarded by mutex_
};

}  // namespace Tools
