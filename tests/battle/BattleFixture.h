#pragma once
// Test helper for the battle: the world fixture (engine, backend object, loopback game server) with the
// battle script answering the battle's records, a small configuration (two species, rest, normal and
// elemental abilities, a catch and a heal item), the local player 1, an EventSystem on a 1920 x 1080 screen,
// and the battle scene built in the test's scene. States are raised locally, as if the server had sent them;
// what the client sent is read off the peer after a marker frame, so it is exact for the frames run.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/data/BaseAction.h"
#include "backend/data/config/Conf.h"
#include "battle/controller/BattleManager.h"
#include "battle/scene/BattleScene.h"
#include "peers/BattlePeer.h"
#include "platform/content/Content.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/Wire.h"
#include "tests/world/WorldFixture.h"

namespace BattleTest {

namespace D = Backend::Gloamkin::Data;
using R = TestPeers::BattleRecords;
using Harrowlane::Core::Battle::BattleManager;

inline const char* kConf = R"json({
  "Main": {"GameVersion": "1.0.0"},
  "Monsters": [
    {"Type": 1, "Name": "Emberfox", "Element": "Pyro", "AbilityIds": ["rest", "slash", "blaze"]},
    {"Type": 2, "Name": "Mossling", "Element": "Dendro", "AbilityIds": ["rest", "slash"]}
  ],
  "Abilities": [
    {"Id": "rest", "Name": "Rest", "Type": "Rest"},
    {"Id": "slash", "Name": "Slash", "Type": "Normal", "Sp": 2, "EffectId": "Slash"},
    {"Id": "blaze", "Name": "Blaze", "Type": "Elemental", "Sp": 50, "Element": "Pyro", "EffectId": "Fire Ball"},
    {"Id": "nova", "Name": "Nova", "Type": "Ultimate", "Lp": 3, "EffectId": "Nova"}
  ],
  "Items": [{"Id": 7, "Name": "Net", "ItemType": "Catch"}, {"Id": 8, "Name": "Tonic", "ItemType": "Heal"}]
})json";

class BattleFixture : public ::testing::Test, public WorldTest::World {
public:
    static constexpr std::int32_t kMe = 1;

    TestPeers::BattlePeer battle{peer};

    BattleFixture() {
        previous_ = D::Config::Conf::Data();
        std::string error;
        EXPECT_NE(D::Config::Conf::Load(kConf, &error), nullptr) << error;
        Platform::Camera::SetScreenSize({1920, 1080});
        Platform::GameObject::Create("EventSystem").AddComponent<Platform::UI::EventSystem>();
        Backend::Server::PlayerInfo() = Info(kMe, "Wren");
        Connect();
    }
    ~BattleFixture() override { D::Config::Conf::SetData(previous_); }

    // The scene, woken and past its first frame (the join is sent).
    BattleManager& Open() {
        Harrowlane::Core::Battle::BattleScene::Register();
        Harrowlane::Core::Battle::BattleScene::Build({});
        Frames(2);
        controller = BattleManager::instance();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }

    // Me (team A, slots 0 and 1, a reserve) against one wild monster at slot 2; slot 3 nobody's.
    static R::StatePtr Opening(std::int32_t round = 0, std::int32_t wildHp = 30) {
        auto m1 = R::Monster("m1", 1, 40, 40, 20, 20, {"rest", "slash", "blaze"});
        auto m2 = R::Monster("m2", 2, 30, 30, 10, 10, {"rest", "slash"});
        auto m3 = R::Monster("m3", 1, 25, 40, 20, 20, {"rest", "slash"});
        auto wild = R::Monster("w1", 2, wildHp, 30, 10, 10, {"rest", "slash"});
        return R::State("b1", round,
                        {R::Fighter(kMe, true, {0, 1}, {m1, m2, m3}), R::Fighter(0, false, {2}, {wild})},
                        {m1, m2, wild});
    }
    // Model templates for both species, listed in the catalog (without them every model load fails).
    static void WithModels() {
        std::string entries;
        for (std::int32_t type : {1, 2}) {
            Harrowlane::Core::Battle::BattleScene::RegisterModel(type, {0.8f, 0.4f, 0.2f, 1.0f});
            entries += std::string(entries.empty() ? "" : ",") + R"({"address":")" +
                       Harrowlane::Core::Battle::BattleScene::ModelAddress(type) + R"(","kind":"template"})";
        }
        EXPECT_TRUE(Platform::Content::LoadCatalog(R"({"entries":[)" + entries + "]}", "battle-models"));
    }
    // The model a position shows, by its template's name ("" for none).
    static std::string ModelOf(const Harrowlane::Core::Battle::MonsterSlot& slot) {
        auto* obj = slot.monsterObj.Get();
        auto* animator = obj ? obj->monsterAnimator.Get() : nullptr;
        return animator ? animator->GetGameObject().Name() : "";
    }
    void Deliver(const std::shared_ptr<D::BattleData>& state) {
        Backend::Server::RaiseEvent(*state);
        Frames(1);
    }
    template <class T>
    void Deliver(const T& msg) {
        Backend::Server::RaiseEvent(msg);
        Frames(1);
    }

    // A finger on the next two frames at a screen point.
    void TapAt(glm::vec2 p) {
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Began, p, {0, 0}}};
        Frames(1);
        Platform::Input::Feed().touches = {{0, Platform::TouchPhase::Ended, p, {0, 0}}};
        Frames(1);
    }
    // The centre of the named widget (active, under the canvas).
    void Tap(const std::string& name) {
        Platform::GameObject* go = nullptr;
        for (auto* o : Platform::GameObject::All())
            if (o->Name() == name && o->ActiveInHierarchy() && !o->IsDestroyRequested())
                go = o;
        ASSERT_NE(go, nullptr) << name;
        auto* rt = go->GetComponent<Platform::UI::RectTransform>();
        ASSERT_NE(rt, nullptr) << name;
        TapAt(Platform::UI::Center(rt->ScreenRect()));
    }
    // The model of a position, tapped through the main camera.
    void TapModel(Harrowlane::Core::Battle::MonsterSlot& slot) {
        const glm::vec3 centre = slot.monsterObj->GetTransform().Position() + glm::vec3(0, 1, 0);
        const glm::vec3 screen = Platform::Camera::main()->WorldToScreenPoint(centre);
        TapAt({screen.x, screen.y});
    }

    // Every battle frame the client sent so far (actions and leaves), in order.
    std::vector<std::string> Sent() {
        const std::vector<std::uint8_t> marker{0xfe, 0xff};
        socket->Send(marker);
        ++markers_;
        EXPECT_TRUE(TestSupport::FramesUntil([&] {
            int seen = 0;
            for (const auto& f : peer.Frames())
                seen += f == marker;
            return seen >= markers_;
        }));
        std::vector<std::string> out;
        for (const auto& f : peer.Frames()) {
            if (auto a = TestSupport::Decode<D::BaseAction>(f)) {
                std::string line = "940 slot " + std::to_string(a->Slot);
                if (a->Ability) {
                    line += " " + a->Ability->AbilityId.value_or("") + " ->";
                    for (auto t : a->Ability->TargetSlots)
                        line += " " + std::to_string(t);
                }
                if (a->Swap)
                    line += " swap " + a->Swap->MonsterId.value_or("");
                if (a->Item)
                    line += " item " + a->Item->ItemId.value_or("") + " -> " +
                            std::to_string(a->Item->TargetSlot);
                if (a->Skip)
                    line += " skip";
                out.push_back(line);
            } else if (f.size() >= 2 && f[0] == (906 & 0xff) && f[1] == (906 >> 8)) {
                out.push_back("906");
            }
        }
        return out;
    }

    void Seconds(double s) { Frames(static_cast<int>(s / TestSupport::kFrame + 0.5)); }

    BattleManager* controller = nullptr;

private:
    std::shared_ptr<D::Config::Conf> previous_;
    int markers_ = 0;
};

}  // namespace BattleTest
