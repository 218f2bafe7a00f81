#pragma once
// Test helper for the menu screens: the world fixture (engine, game manager, backend object, loopback
// game server with its room script) connected, an EventSystem on a 1920 x 1080 screen, and an item
// configuration of one item per type, two token items (one converts) and a heal item that is a token.
// A screen's scene is loaded under its name as a built-in scene (no content catalog); records are
// raised locally as if the server had sent them; widgets are tapped by name through the engine's input.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/data/ItemData.h"
#include "backend/data/UpdateAllItems.h"
#include "backend/data/config/Conf.h"
#include "backend/net/Server.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/controls/HUDUIControl.h"
#include "shell/managers/SceneManager.h"
#include "shell/managers/UIManager.h"
#include "tests/world/WorldFixture.h"

namespace MenuScreenTest {

namespace D = Backend::Gloamkin::Data;

// Ids 100 + type for one item of each type; 201 a token that converts, 202 one that does not, 203 a
// heal item that is also a token.
inline const char* kItems = R"json({
  "Main": {"GameVersion": "1.0.0"},
  "Items": [
    {"Id": 100, "Name": "Hat", "ItemType": "Cosmetic"}, {"Id": 101, "Name": "Scroll", "ItemType": "Abilities"},
    {"Id": 102, "Name": "Stone", "ItemType": "Evolve"}, {"Id": 103, "Name": "Key", "ItemType": "Key"},
    {"Id": 104, "Name": "Candy", "ItemType": "EXP"}, {"Id": 105, "Name": "Ring", "ItemType": "Gear"},
    {"Id": 106, "Name": "Potion", "ItemType": "Heal", "Rarity": "Rare"}, {"Id": 107, "Name": "Net", "ItemType": "Catch"},
    {"Id": 108, "Name": "Seed", "ItemType": "Potential"}, {"Id": 109, "Name": "Card", "ItemType": "NFT"},
    {"Id": 201, "Name": "Token", "ItemType": "NFT", "IsNft": true, "IsConvertable": true},
    {"Id": 202, "Name": "Badge", "ItemType": "NFT", "IsNft": true},
    {"Id": 203, "Name": "Elixir", "ItemType": "Heal", "IsNft": true, "IsConvertable": true}
  ]
})json";

// The HUD as the screens reach it: shown or hidden.
struct FakeHUD : Platform::Component, Harrowlane::Core::Managers::HUDUIControl {
    void UpdateJoystick(bool) override {}
    void Init() override {}
    void Clear() override {}
    void EnableUI(bool enable) override { shown = enable; }
    bool shown = false;
};

class MenuScreenFixture : public ::testing::Test, public WorldTest::World {
public:
    MenuScreenFixture() {
        previous_ = D::Config::Conf::Data();
        std::string error;
        EXPECT_NE(D::Config::Conf::Load(kItems, &error), nullptr) << error;
        Platform::Camera::SetScreenSize({1920, 1080});
        Platform::GameObject::Create("EventSystem").AddComponent<Platform::UI::EventSystem>();
        Backend::Server::PlayerInfo() = Info(1, "Wren");
        Connect();
        hud = &Platform::GameObject::Create("HUD").AddComponent<FakeHUD>();
    }
    ~MenuScreenFixture() override { D::Config::Conf::SetData(previous_); }

    // The scene built by `build`, loaded as an overlay under `name` (a built-in scene: no content catalog)
    // and past its first frame.
    void Open(const std::string& name, void (*build)(Platform::Scene)) {
        Platform::SceneManager::Register(name, build);
        Harrowlane::Core::Managers::GameManager::Find()->SceneManager->LoadOverlayScene(name, 0.0f);
        Frames(3);
    }

    template <class T>
    void Deliver(const T& msg) {
        Backend::Server::RaiseEvent(msg);
        Frames(1);
    }

    static std::shared_ptr<D::ItemData> Stack(std::string id, std::int32_t itemId, std::int32_t amount = 1,
                                              std::int64_t created = 0, std::int32_t serial = 0) {
        auto item = std::make_shared<D::ItemData>();
        item->Id = std::move(id);
        item->ItemId = itemId;
        item->Amount = amount;
        item->SerialNumber = serial;
        item->Created.Ticks = created;
        return item;
    }
    void DeliverItems(std::vector<std::shared_ptr<D::ItemData>> items) {
        D::UpdateAllItems all;
        all.Items = std::move(items);
        Deliver(all);
    }

    // The active object of that name (the newest when several are).
    static Platform::GameObject* Find(const std::string& name) {
        Platform::GameObject* found = nullptr;
        for (auto* o : Platform::GameObject::All())
            if (o->Name() == name && o->ActiveInHierarchy() && !o->IsDestroyRequested())
                found = o;
        return found;
    }
    static bool Shown(const std::string& name) { return Find(name) != nullptr; }
    static std::string TextOf(const std::string& name) {
        Platform::GameObject* go = Find(name);
        auto* text = go ? go->GetComponentInChildren<Platform::UI::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }

    void TapAt(glm::vec2 p) {
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, p, {0, 0}}};
        Frames(1);
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, p, {0, 0}}};
        Frames(1);
    }
    void Tap(const std::string& name) {
        Platform::GameObject* go = Find(name);
        ASSERT_NE(go, nullptr) << name;
        TapAt(Platform::UI::Center(go->GetComponent<Platform::UI::RectTransform>()->ScreenRect()));
    }
    void Tap(Platform::Component& widget) {
        TapAt(Platform::UI::Center(
            widget.GetGameObject().GetComponent<Platform::UI::RectTransform>()->ScreenRect()));
    }

    static Harrowlane::Core::Managers::UIManager& Shell() {
        return *Harrowlane::Core::Managers::GameManager::Find()->UIManager;
    }

    FakeHUD* hud = nullptr;

private:
    std::shared_ptr<D::Config::Conf> previous_;
};

}  // namespace MenuScreenTest
