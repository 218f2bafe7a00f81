// The inventory as the client draws it off-screen (as --screenshot does): the real scene with the
// store's stacks, its first cell drawn in its rectangle over the list's panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/DisplayOptions.h"
#include "backend/data/UpdateAllItems.h"
#include "backend/data/config/Conf.h"
#include "backend/net/Server.h"
#include "backend/net/SocketClient.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/InventoryScene.h"
#include "screens/InventoryUI.h"
#include "tests/support/Frames.h"
#include "tests/support/ShellFolders.h"

namespace {

namespace D = Backend::Gloamkin::Data;
using Harrowlane::Core::UI::InventoryUI;

// Channels are widened to signed ints before subtracting, because unsigned bytes would wrap: 3 - 5
// would become 254 instead of a difference of 2. Each of red, green and blue may differ by up to 2
// levels, which absorbs rounding; alpha is not compared.
bool Near(glm::u8vec4 a, glm::u8vec4 b) {
    const glm::ivec4 d = glm::abs(glm::ivec4(a) - glm::ivec4(b));
    return d.r <= 2 && d.g <= 2 && d.b <= 2;
}

// Clamping comes before scaling so that a component outside 0 to 1 cannot wrap in the cast to a
// byte. Rounding is to nearest: 0.5 gives 127.5 and so 128. Alpha is fixed at 255, which Near
// ignores anyway.
glm::u8vec4 Bytes(Platform::UI::Color c) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {byte(c.r), byte(c.g), byte(c.b), 255};
}

TEST(InventoryDrawTest, TheFirstCellIsDrawnInItsRectangle) {
    ShellTest::ShellFolders folders;
    const auto previous = D::Config::Conf::Data();
    ASSERT_NE(D::Config::Conf::Load(R"({"Items": [{"Id": 1, "Name": "Potion", "ItemType": "Heal"}]})"),
              nullptr);
    auto& backend = Platform::GameObject::Create("Backend");
    backend.AddComponent<Backend::Net::SocketClient>();
    backend.AddComponent<Backend::Server>();
    Platform::GameObject::Create("EventSystem").AddComponent<Platform::UI::EventSystem>();

    Harrowlane::App::DisplayOptions display;
    // The name only selects off-screen drawing; the test takes its pixels from ReadPixels below.
    display.Screenshot = "unused.png";
    bool failed = true;
    auto renderer = display.Open(folders.Engine(), false, failed);
    ASSERT_NE(renderer, nullptr);

    InventoryScene::Register();
    Platform::SceneManager::Register(std::string(InventoryScene::Name), &InventoryScene::Build);
    Platform::SceneManager::LoadSceneAsync(std::string(InventoryScene::Name),
                                           Platform::LoadSceneMode::Additive);
    // The scene loads asynchronously, so frames run here before the event is raised, giving the
    // screen time to exist and receive it.
    TestSupport::RunFrames(2);
    D::UpdateAllItems items;
    for (int i = 0; i < 3; ++i) {
        auto stack = std::make_shared<D::ItemData>();
        stack->Id = "s" + std::to_string(i);
        // All three stacks hold the one item configured above but have their own Ids s0 to s2, so
        // three widgets are expected, not one merged cell.
        stack->ItemId = 1;
        stack->Amount = 2;
        items.Items.push_back(stack);
    }
    Backend::Server::RaiseEvent(items);
    TestSupport::RunFrames(30);  // past the fade in

    auto* ui = Platform::FindObjectOfType<InventoryUI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(ui->ItemWidgets().size(), 3u);
    const Platform::Sprite picture = renderer->ReadPixels();
    renderer->Detach();
    // Screen y counts up from the bottom while picture rows count down from the top: in a picture
    // 1080 high, y = 0 reads row 1079.
    auto at = [&](int x, int y) { return picture.At(x, picture.Size.y - 1 - y); };

    // The first cell's face (behind its icon, title and amount) fills most of its rectangle; the cell is
    // inside the list, whose panel shows around it.
    auto& face = *ui->ItemWidgets()[0]->SelectBtn->GetComponent<Platform::UI::RectTransform>();
    const Platform::Rect rect = face.ScreenRect();
    ASSERT_GT(rect.width, 100.0f);
    const glm::u8vec4 faceColour = Bytes(ui->ItemWidgets()[0]->SelectBtn->targetGraphic->color);
    const Platform::Rect list = ui->Container->GetGameObject()
                                    .GetTransform()
                                    .Parent()
                                    ->GetGameObject()
                                    .GetComponent<Platform::UI::RectTransform>()
                                    ->ScreenRect();
    // Only the left and top edges are compared, the ones a first cell could overrun; with y up, y
    // + height is the top.
    EXPECT_GE(rect.x, list.x);
    EXPECT_LE(rect.y + rect.height, list.y + list.height);
    int inside = 0, faced = 0;
    // The scan stays two pixels inside each edge, so fractional coordinates and blended borders do
    // not count against the face.
    for (int y = static_cast<int>(rect.y) + 2; y < static_cast<int>(rect.y + rect.height) - 2; ++y)
        for (int x = static_cast<int>(rect.x) + 2; x < static_cast<int>(rect.x + rect.width) - 2; ++x) {
            ++inside;
            faced += Near(at(x, y), faceColour);
        }
    // The icon and texts may hide part of the face, so just over half must match: of 101 pixels,
    // at least 51.
    EXPECT_GT(faced, inside / 2);
    D::Config::Conf::SetData(previous);
}

}  // namespace
