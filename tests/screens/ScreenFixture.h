#pragma once
// Test helper for the menu screens over the loopback game server: the world fixture (engine, backend
// object with its socket connected to a game server running the room script, the game manager), the
// notification overlay (which brings the EventSystem) on a 1920 x 1080 screen, a small configuration, and
// taps on widgets by name. What the client sent is read off the script's journal after a marker request, so
// it is exact for the frames run.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/data/BuySeasonTiers.h"
#include "backend/data/ClaimQuest.h"
#include "backend/data/ClaimSeasonReward.h"
#include "backend/data/config/Conf.h"
#include "backend/net/Server.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/ui/NotificationScene.h"
#include "shell/ui/NotificationUI.h"
#include "tests/world/WorldFixture.h"

namespace ScreenTest {

namespace D = Backend::Gloamkin::Data;
using TestPeers::RoomScript;

inline Platform::GameObject* Live(const std::string& name) {
    Platform::GameObject* found = nullptr;
    for (auto* o : Platform::GameObject::All())
        if (o->Name() == name && o->ActiveInHierarchy() && !o->IsDestroyRequested())
            found = o;
    return found;
}
inline bool Shown(const std::string& name) {
    return Live(name) != nullptr;
}
// The first label on the named widget or below it.
inline std::string TextOf(const std::string& name) {
    Platform::GameObject* o = Live(name);
    auto* label = o ? o->GetComponentInChildren<Platform::UI::Text>() : nullptr;
    return label ? label->text() : "<none>";
}

// One per test, or one per case of a table (the test then makes them itself).
class Screens : public WorldTest::World {
public:
    // A quest id no screen claims: the marker that ends what Sent reads.
    static constexpr const char* kMarker = "#marker";

    explicit Screens(const char* conf) {
        previous_ = D::Config::Conf::Data();
        std::string error;
        EXPECT_NE(D::Config::Conf::Load(conf, &error), nullptr) << error;
        Platform::Camera::SetScreenSize({1920, 1080});
        NotificationScene::Register();
        Platform::SceneManager::LoadSceneAsync(std::string(NotificationScene::Name),
                                               Platform::LoadSceneMode::Additive);
        Frames(2);
        notifications = Platform::FindObjectOfType<NotificationUI>();
        script.SetRule<D::ClaimQuest>([](const D::ClaimQuest&) { return std::vector<TestPeers::Bytes>{}; });
        Connect();
    }
    ~Screens() override { D::Config::Conf::SetData(previous_); }

    // Loads a scene builder as an additive scene under a built-in name, woken and past its first frame.
    void Load(const std::string& name, void (*build)(Platform::Scene)) {
        Platform::SceneManager::Register(name, build);
        Platform::SceneManager::LoadSceneAsync(name, Platform::LoadSceneMode::Additive);
        Frames(3);
    }

    void TapAt(glm::vec2 p) {
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, p, {0, 0}}};
        Frames(1);
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, p, {0, 0}}};
        Frames(1);
    }
    // The centre of the named widget, which must be shown.
    void Tap(const std::string& name) {
        Platform::GameObject* go = Live(name);
        ASSERT_NE(go, nullptr) << name;
        TapAt(Platform::UI::Center(go->GetComponent<Platform::UI::RectTransform>()->ScreenRect()));
    }
    // The centre of a child of the named widget.
    void TapIn(const std::string& parent, const std::string& child) {
        Platform::GameObject* go = Live(parent);
        ASSERT_NE(go, nullptr) << parent;
        Platform::Transform* t = go->GetTransform().Find(child);
        ASSERT_NE(t, nullptr) << parent << "/" << child;
        TapAt(Platform::UI::Center(
            t->GetGameObject().GetComponent<Platform::UI::RectTransform>()->ScreenRect()));
    }

    // Every request the rules answered since the last call, up to a marker sent now, in arrival order:
    // "BuySeasonTiers 5", "ClaimSeasonReward 0", "BuySeasonPremium", "ClaimQuest q1", ...
    std::vector<std::string> Sent() {
        D::ClaimQuest marker;
        marker.QuestId = kMarker;
        socket->Send(marker);
        ++markers_;
        EXPECT_TRUE(TestSupport::FramesUntil([&] {
            int seen = 0;
            for (const auto& q : script.RequestsOf<D::ClaimQuest>())
                seen += q.QuestId == kMarker;
            return seen >= markers_;
        }));
        const auto claims = script.RequestsOf<D::ClaimSeasonReward>();
        const auto tiers = script.RequestsOf<D::BuySeasonTiers>();
        const auto quests = script.RequestsOf<D::ClaimQuest>();
        std::size_t claim = 0, tier = 0, quest = 0;
        std::vector<std::string> all;
        for (const std::string& name : script.Requests()) {
            const std::string shortName = name.substr(name.rfind('.') + 1);
            if (shortName == "ClaimSeasonReward")
                all.push_back(shortName + " " + std::to_string(claims.at(claim++).Index));
            else if (shortName == "BuySeasonTiers")
                all.push_back(shortName + " " + std::to_string(tiers.at(tier++).UpToTier));
            else if (shortName == "ClaimQuest")
                all.push_back(shortName + " " + quests.at(quest++).QuestId.value_or(""));
            else
                all.push_back(shortName);
        }
        std::vector<std::string> out;
        for (std::size_t i = read_; i < all.size(); ++i)
            if (all[i] != std::string("ClaimQuest ") + kMarker)
                out.push_back(all[i]);
        read_ = all.size();
        return out;
    }

    NotificationUI* notifications = nullptr;

private:
    std::shared_ptr<D::Config::Conf> previous_;
    int markers_ = 0;
    std::size_t read_ = 0;
};

}  // namespace ScreenTest
