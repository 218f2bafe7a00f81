#pragma once
// Test helper for the monster screen: the world fixture (engine, backend object, loopback game server)
// with a small collection configuration (three species, experience items, materials, upgrade costs and
// ability caps), the notification overlay (and its EventSystem) on a 1920 x 1080 screen and the "Monsters"
// scene built by its builder. The player's monsters, items and coins are delivered locally, as if the
// server had sent them; what the client sends is read off the room script, whose rules answer the
// collection's four requests as each test sets them.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/data/PlayerData.h"
#include "backend/data/ReplaceSquadMember.h"
#include "backend/data/UpdateAllItems.h"
#include "backend/data/UpdateMonsters.h"
#include "backend/data/UpgradeAbilityLevel.h"
#include "backend/data/UpgradeMonsterLevel.h"
#include "backend/data/UpgradeMonsterRank.h"
#include "backend/data/UpgradeMonsterResult.h"
#include "backend/data/config/Conf.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UI.h"
#include "screens/monsters/MonstersScene.h"
#include "screens/monsters/MonstersUI.h"
#include "shell/ui/NotificationScene.h"
#include "shell/ui/NotificationUI.h"
#include "tests/world/WorldFixture.h"

namespace MonsterTest {

namespace D = Backend::Gloamkin::Data;
using Harrowlane::Core::UI::MonstersUI;
using Harrowlane::Core::UI::MonsterWidget;
using MonsterPtr = std::shared_ptr<D::MonsterData>;

// Emberfox (Pyro: rest, slash, blaze) and Mossling (Dendro: rest, slash). Items: 101 and 102 give
// experience (100, 2000 and 10000: 101 to 103), 201 raises rank 1 of a Pyro monster (3 needed), 301 raises a
// normal ability from level 1 (2 needed); 900 is an experience item the configuration gives no experience;
// 999 has no definition. Emberfox's normal abilities stop at level 2 at rank 0 and 5 at rank 1; Mossling has
// no cap entry. Stonebeak lacks a base value, so its stats are the ones its record carries.
inline const char* kConf = R"json({
  "Main": {"GameVersion": "1.0.0", "ItemXp": {"101": 100, "102": 2000, "103": 10000}},
  "Monsters": [
    {"Type": 1, "Name": "Emberfox", "Element": "Pyro", "AbilityIds": ["rest", "slash", "blaze"],
     "BaseStats": {"ATK": 12, "DEF": 9, "HP": 40, "EM": 5, "STA": 20, "CritRate": 5, "CritDMG": 50,
                   "Heal": 1, "Shield": 2, "Resistance": 3}},
    {"Type": 2, "Name": "Mossling", "Element": "Dendro", "AbilityIds": ["rest", "slash"],
     "BaseStats": {"ATK": 8, "DEF": 14, "HP": 55, "EM": 3, "STA": 25, "CritRate": 5, "CritDMG": 50,
                   "Heal": 1, "Shield": 2, "Resistance": 3}},
    {"Type": 3, "Name": "Stonebeak", "Element": "Geo", "AbilityIds": ["rest", "slash"],
     "BaseStats": {"ATK": 10, "DEF": 1, "HP": 40, "EM": 3, "STA": 25, "CritRate": 5, "CritDMG": 50,
                   "Heal": 1, "Shield": 2}}
  ],
  "Abilities": [
    {"Id": "rest", "Name": "Rest", "Type": "Rest"},
    {"Id": "slash", "Name": "Slash", "Type": "Normal", "Sp": 2, "Dmg": 10, "EffectId": "Slash"},
    {"Id": "blaze", "Name": "Blaze", "Type": "Elemental", "Sp": 50, "Dmg": 20, "Element": "Pyro",
     "EffectId": "Fire Ball"}
  ],
  "Items": [
    {"Id": 101, "Name": "Small tome", "ItemType": "EXP"},
    {"Id": 102, "Name": "Large tome", "ItemType": "EXP"},
    {"Id": 103, "Name": "Grand tome", "ItemType": "EXP"},
    {"Id": 900, "Name": "Blank tome", "ItemType": "EXP"},
    {"Id": 201, "Name": "Ember shard", "ItemType": "Potential"},
    {"Id": 301, "Name": "Scroll", "ItemType": "Abilities"}
  ],
  "MonsterUpgrades": [{"Element": "Pyro", "Rank": 1, "Materials": [{"ItemId": 201, "Amount": 3}]}],
  "AbilityUpgrades": [{"Element": "None", "Rank": 1, "Materials": [{"ItemId": 301, "Amount": 2}]}],
  "AbilityCaps": [
    {"MonsterId": 1, "MonsterRank": 0, "AbilityCaps": {"Normal": 2, "Elemental": 2}},
    {"MonsterId": 1, "MonsterRank": 1, "AbilityCaps": {"Normal": 5, "Elemental": 5}}
  ],
  "AbilityDamage": {"Normal": [1.0, 1.5, 1.75, 2.0], "Elemental": [1.0, 1.2, 1.4]}
})json";

inline MonsterPtr Monster(std::string id, std::int32_t type, std::int32_t xp = 0, std::int32_t rank = 0,
                          std::int32_t slashLevel = 1) {
    auto m = std::make_shared<D::MonsterData>();
    m->Id = std::move(id);
    m->Type = type;
    m->Xp = xp;
    m->Rank = rank;
    for (const char* ability : {"rest", "slash", "blaze"}) {
        if (type == 2 && std::string(ability) == "blaze")
            continue;
        auto a = std::make_shared<D::AbilityData>();
        a->Id = ability;
        a->Level = std::string(ability) == "slash" ? slashLevel : 1;
        m->Abilities.push_back(a);
    }
    return m;
}

// Monsters m0, m1, ... alternating Emberfox and Mossling.
inline std::vector<MonsterPtr> Team(int n) {
    std::vector<MonsterPtr> team;
    for (int i = 0; i < n; ++i)
        team.push_back(Monster("m" + std::to_string(i), i % 2 == 0 ? 1 : 2, 300 * i));
    return team;
}

inline std::shared_ptr<D::ItemData> Item(std::int32_t itemId, std::int32_t amount) {
    auto item = std::make_shared<D::ItemData>();
    item->Id = "stack-" + std::to_string(itemId) + "-" + std::to_string(amount);
    item->ItemId = itemId;
    item->Amount = amount;
    return item;
}

class MonsterFixture : public ::testing::Test, public WorldTest::World {
public:
    MonsterFixture() {
        previous_ = D::Config::Conf::Data();
        std::string error;
        EXPECT_NE(D::Config::Conf::Load(kConf, &error), nullptr) << error;
        Platform::Camera::SetScreenSize({1920, 1080});
        // The overlay brings the event system.
        NotificationScene::Register();
        Platform::SceneManager::LoadSceneAsync(std::string(NotificationScene::Name),
                                               Platform::LoadSceneMode::Additive);
        MonstersScene::Register();
        Platform::SceneManager::Register("monsters-test", &MonstersScene::Build);
        Connect();
        Frames(2);
    }
    ~MonsterFixture() override { D::Config::Conf::SetData(previous_); }

    void Deliver(const std::vector<MonsterPtr>& monsters) {
        D::UpdateMonsters update;
        update.Mons = monsters;
        Backend::Server::RaiseEvent(update);
        Frames(1);
    }
    void DeliverItems(const std::vector<std::shared_ptr<D::ItemData>>& items) {
        D::UpdateAllItems update;
        update.Items = items;
        Backend::Server::RaiseEvent(update);
        Frames(1);
    }
    void DeliverPlayer(std::int32_t coins, std::int32_t diamonds = 0) {
        D::PlayerData player;
        player.Coins = coins;
        player.Diamonds = diamonds;
        Backend::Server::RaiseEvent(player);
        Frames(1);
    }

    // The screen, woken and past its first frame.
    MonstersUI& Open() {
        Platform::SceneManager::LoadSceneAsync("monsters-test", Platform::LoadSceneMode::Additive);
        Frames(2);
        screen = MonstersUI::Instance();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }

    // The newest active object of that name that is not about to be destroyed.
    static Platform::GameObject* Find(const std::string& name) {
        Platform::GameObject* found = nullptr;
        for (Platform::GameObject* o : Platform::GameObject::All())
            if (o->Name() == name && o->ActiveInHierarchy() && !o->IsDestroyRequested())
                found = o;
        return found;
    }
    static bool Shown(const std::string& name) { return Find(name) != nullptr; }
    static std::string TextOf(const Platform::Ref<Platform::UI::Text>& text) {
        return text ? text->text() : std::string("<none>");
    }

    void TapAt(glm::vec2 p) {
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, p, {0, 0}}};
        Frames(1);
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, p, {0, 0}}};
        Frames(1);
    }
    void Tap(Platform::GameObject& go) {
        auto* rt = go.GetComponent<Platform::UI::RectTransform>();
        ASSERT_NE(rt, nullptr) << go.Name();
        TapAt(Platform::UI::Center(rt->ScreenRect()));
    }
    void Tap(const std::string& name) {
        Platform::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        Tap(*go);
    }
    // A card of the current tab, tapped on its face.
    void TapCard(std::size_t i) {
        auto cards = screen->Cards();
        ASSERT_LT(i, cards.size());
        Tap(cards[i]->GetGameObject());
    }
    // A button of the tapped card's replace panel.
    void TapCardButton(MonsterWidget& card, const char* name) {
        for (auto* button : card.GetGameObject().GetComponentsInChildren<Platform::UI::Button>(false))
            if (button->GetGameObject().Name() == name) {
                Tap(button->GetGameObject());
                return;
            }
        ADD_FAILURE() << "no " << name << " on the card";
    }

    // Card ids of the current tab, in order.
    std::vector<std::string> CardIds() const {
        std::vector<std::string> ids;
        for (MonsterWidget* card : screen->Cards())
            ids.push_back(card->Monster ? card->Monster->Id.value_or("") : "");
        return ids;
    }

    // The rules that answer nothing, so every request is kept in the journal.
    void RecordRequests() {
        script.SetRule<D::ReplaceSquadMember>(
            [](const D::ReplaceSquadMember&) { return std::vector<TestPeers::Bytes>{}; });
        script.SetRule<D::UpgradeMonsterLevel>(
            [](const D::UpgradeMonsterLevel&) { return std::vector<TestPeers::Bytes>{}; });
        script.SetRule<D::UpgradeMonsterRank>(
            [](const D::UpgradeMonsterRank&) { return std::vector<TestPeers::Bytes>{}; });
        script.SetRule<D::UpgradeAbilityLevel>(
            [](const D::UpgradeAbilityLevel&) { return std::vector<TestPeers::Bytes>{}; });
    }

    // Runs frames until the script has seen `count` requests, then a while longer.
    void SettleRequests(std::size_t count) {
        EXPECT_TRUE(script.WaitForRequests(count));
        Frames(10);
        TestSupport::FramesAWhile();
    }

    static NotificationUI* Notifications() { return Platform::FindObjectOfType<NotificationUI>(); }
    static std::string AlertTitle() {
        NotificationUI* ui = Notifications();
        return ui && ui->alertPanel && ui->alertPanel->ActiveInHierarchy() ? TextOf(ui->alertTitleTxt) : "";
    }

    MonstersUI* screen = nullptr;

private:
    std::shared_ptr<D::Config::Conf> previous_;
};

}  // namespace MonsterTest
