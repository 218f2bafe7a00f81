/*
 * Builds the small scene the effect tests share. The constructor registers a model template,
 * dresses the background and camera, hands both to the injector and then creates five slots. Tests
 * take slots as attacker or targets, build an effect with NewEffect, inject it and step time with
 * Seconds.
 */
#pragma once
// Test helper for effects: an engine, an injector with a background and a feedback camera, and up to
// five positions whose model holders carry a highlight child first (as the battle scene's do), a wiggle
// and an instantiated model with a sprite renderer. No server: effects only touch the field.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/effects/FeedbackInjector.h"
#include "battle/field/MonsterObject.h"
#include "battle/field/MonsterSlot.h"
#include "platform/content/Content.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Templates.h"
#include "platform/feedback/FeedbackList.h"
#include "platform/feedback/Wiggle.h"
#include "platform/vcam/VirtualCamera.h"
#include "tests/support/Frames.h"

namespace EffectsTest {

using namespace Harrowlane::Core::Battle;
using Platform::GameObject;

inline constexpr const char* kModel = "Test/EffectModel";

class EffectsFixture : public ::testing::Test {
public:
    // Declared first because members are initialised in this order and destroyed in reverse: the
    // engine has to exist before the GameObjects below are created, and it outlives the references
    // to them.
    Platform::EngineScope engine;
    Platform::LogCapture log;
    GameObject& controller = GameObject::Create("BattleManager");
    FeedbackInjector& injector = controller.AddComponent<FeedbackInjector>();
    GameObject& background = GameObject::Create("Background");
    GameObject& cam = GameObject::Create("FeedbackCam");
    std::vector<MonsterSlot*> slots;

    EffectsFixture() {
        // Registered before the slots are built, because NewSlot passes this address to each
        // MonsterObject's Init.
        Platform::Templates::Register(
            kModel, [](GameObject& root) { root.AddComponent<Platform::SpriteRenderer>(); });
        background.AddComponent<Platform::SpriteRenderer>();
        background.AddComponent<Platform::Wiggle>();
        cam.AddComponent<Platform::VirtualCamera>();
        cam.AddComponent<Platform::Animation>();
        // The camera starts hidden, so a test that finds it active knows a clip has shown it.
        cam.SetActive(false);
        injector.background = &background;
        injector.feedbackCam = &cam;
        for (int i = 0; i < 5; ++i)
            slots.push_back(&NewSlot(i));
    }

    MonsterSlot& NewSlot(int n) {
        auto& go = GameObject::Create("Slot" + std::to_string(n));
        // Slots stand two units apart along x, so slot 3 is at x = 6 and no two share a position.
        go.GetTransform().SetPosition({static_cast<float>(n) * 2.0f, 0.0f, 0.0f});
        auto& slot = go.AddComponent<MonsterSlot>();
        slot.Slot = n;
        auto& holder = GameObject::Create("Slot" + std::to_string(n) + "Model", go.GetTransform());
        // Created before Init adds the model, so a search for the first child would find the
        // highlight and not the model.
        GameObject::Create("Highlight", holder.GetTransform());
        auto& object = holder.AddComponent<MonsterObject>();
        holder.AddComponent<Platform::Wiggle>();
        object.Init(Platform::TemplateAsset{kModel});
        slot.monsterObj = &object;
        return slot;
    }
    GameObject& Holder(int n) const {
        return slots[static_cast<std::size_t>(n)]->monsterObj->GetGameObject();
    }
    // Needs a holder that still has its model: the result of Model() is used without a check, so
    // don't call this after Kill.
    Platform::SpriteRenderer* ModelRenderer(int n) const {
        return slots[static_cast<std::size_t>(n)]
            ->monsterObj->Model()
            ->GetComponent<Platform::SpriteRenderer>();
    }

    // An effect instance of its own with the given feedbacks.
    struct Effect {
        GameObject* root;
        Platform::FeedbackList* list;
        EffectPlayer* player;
    };
    // List and player sit on the same root. The list starts empty, and tests add their feedbacks
    // before injecting or initialising.
    static Effect NewEffect() {
        auto& root = GameObject::Create("Effect");
        auto& list = root.AddComponent<Platform::FeedbackList>();
        auto& player = root.AddComponent<EffectPlayer>();
        return {&root, &list, &player};
    }

    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest whole frame. A quotient of 29.9999 from floating-point
        // division steps 30 frames, where plain truncation would step 29.
        engine->StepFrames(static_cast<int>(s / TestSupport::kFrame + 0.5), TestSupport::kFrame);
    }
};

}  // namespace EffectsTest
