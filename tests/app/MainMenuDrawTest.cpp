// The main menu as the client's window shows it: the real "mainmenu" scene over loopback services,
// drawn off-screen at the size the client opens its window at, once discovery has enabled Play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/DisplayOptions.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/MenuFixture.h"

namespace MenuTest {
namespace {

using Platform::Rect;

bool Near(glm::u8vec4 a, glm::u8vec4 b) {
    const glm::ivec4 d = glm::abs(glm::ivec4(a) - glm::ivec4(b));
    return d.r <= 2 && d.g <= 2 && d.b <= 2;
}

glm::u8vec4 Bytes(Platform::UI::Color c) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
}

TEST(MainMenuDrawTest, ThePlayButtonIsDrawnInItsRectangle) {
    Menu m;
    Harrowlane::App::DisplayOptions display;
    display.Screenshot = "unused.png";  // off-screen, as --screenshot draws
    bool failed = true;
    auto renderer = display.Open(m.Engine(), false, failed);
    ASSERT_NE(renderer, nullptr);
    MainMenuUI* menu = m.OpenReady();
    ASSERT_NE(menu, nullptr);
    // The entry fade has ended by then.
    TestSupport::RunFrames(static_cast<int>(Harrowlane::Core::UI::MainMenuScene::FadeSeconds * 30) + 5);
    const Platform::Sprite picture = renderer->ReadPixels();
    renderer->Detach();
    ASSERT_EQ(picture.Size, glm::ivec2(1920, 1080));
    // Screen coordinates (y up) to the picture's rows (top down).
    auto at = [&](int x, int y) { return picture.At(x, picture.Size.y - 1 - y); };

    const Rect play = menu->PlayButton->GetComponent<Platform::UI::RectTransform>()->ScreenRect();
    ASSERT_GT(play.width, 100.0f);
    ASSERT_GT(play.height, 50.0f);
    const glm::u8vec4 face = Bytes(menu->PlayButton->targetGraphic->color);
    const glm::u8vec4 background = at(20, 540);  // the menu's backdrop, left of everything
    ASSERT_FALSE(Near(face, background));

    // Inside: the button's face, with its caption on it; nothing of the backdrop shows through.
    const int left = static_cast<int>(play.x) + 2, right = static_cast<int>(play.x + play.width) - 2;
    const int bottom = static_cast<int>(play.y) + 2, top = static_cast<int>(play.y + play.height) - 2;
    int inside = 0, faced = 0, caption = 0;
    for (int y = bottom; y < top; ++y) {
        for (int x = left; x < right; ++x) {
            const glm::u8vec4 c = at(x, y);
            ++inside;
            ASSERT_FALSE(Near(c, background)) << "backdrop inside the button at " << x << "," << y;
            if (Near(c, face))
                ++faced;
            else
                ++caption;
        }
    }
    EXPECT_GT(faced, inside * 7 / 10);
    EXPECT_GT(caption, 200) << "the caption";
    // Just outside its edges: the backdrop again.
    for (int x = left; x < right; x += 7) {
        EXPECT_TRUE(Near(at(x, bottom - 5), background)) << x << " below";
        EXPECT_TRUE(Near(at(x, top + 5), background)) << x << " above";
    }
    for (int y = bottom; y < top; y += 7) {
        EXPECT_TRUE(Near(at(left - 5, y), background)) << y << " left";
        EXPECT_TRUE(Near(at(right + 5, y), background)) << y << " right";
    }
}

}  // namespace
}  // namespace MenuTest
