/*
 * Checks the path from raw input events to what game code reads. A test writes presses, touches,
 * axes and pointer position into Input::Feed(), and Step turns them into the state of that frame.
 * Down, up and touch results hold for one frame, while held keys, axes and the pointer carry over.
 */
#include "platform/engine/Input.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "tests/support/Frames.h"

using namespace Platform;

namespace {

using TestSupport::kFrame;

TEST(InputTest, KeysGoDownForOneFrameAndUpWhenReleased) {
    EngineScope engine;
    Input::Feed().Press(KeyCode::Return);
    engine->Step(kFrame);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    EXPECT_TRUE(Input::GetKeyDown("return"));
    EXPECT_TRUE(Input::anyKeyDown());
    // No new event is fed here, so the press stops being "down" while the key still counts as
    // held.
    engine->Step(kFrame);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    // As with a press, the release is read after the next Step.
    Input::Feed().Release(KeyCode::Return);
    engine->Step(kFrame);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    engine->Step(kFrame);
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));
}

TEST(InputTest, KeyNames) {
    struct Case {
        const char* name;
        std::optional<KeyCode> key;
    };
    // Names match in any case ("Space"). "return" and "enter" are two different keys, the second
    // being the one on the keypad. Unknown and empty names give no key.
    const std::vector<Case> cases = {
        {"return", KeyCode::Return},
        {"Space", KeyCode::Space},
        {"tab", KeyCode::Tab},
        {"f", KeyCode::F},
        {"enter", KeyCode::KeypadEnter},
        {"f1", KeyCode::F1},
        {"mouse 0", KeyCode::Mouse0},
        {"nonsense", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyCodeFromName(c.name), c.key);
    }
    // An unknown name reads as not pressed and does not throw.
    EXPECT_FALSE(Input::GetKey("nonsense"));
    EXPECT_EQ(KeyCodeName(KeyCode::KeypadEnter), "enter");
}

TEST(InputTest, TouchesLastOneFrameAxesAndPointerPersist) {
    EngineScope engine;
    Input::Feed().touches.push_back({3, TouchPhase::Moved, {10, 20}, {1, -2}});
    Input::Feed().SetAxis("Horizontal", 0.5f);
    Input::Feed().mousePosition = {100, 200};
    engine->Step(kFrame);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(1, -2));
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a default touch
    // Negative indexes get the same default touch as those past the end.
    EXPECT_EQ(Input::GetTouch(-1).fingerId, 0);
    engine->Step(kFrame);
    EXPECT_EQ(Input::touchCount(), 0);
    // Nothing was fed for this frame, so the axis and pointer values come from the one before. An
    // axis that was never set reads 0.
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.5f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 200));
}

TEST(InputTest, MouseButtonsAreKeys) {
    EngineScope engine;
    Input::Feed().Press(KeyCode::Mouse0);
    engine->Step(kFrame);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(7));
}

}  // namespace
