/*
 * Loads sprites into an image from a small content folder written for each case, then checks what
 * shows, in which colour, and how many references the content system still counts. Requests made
 * on the same image compete, so the tests vary which one finishes first and whether somebody else
 * holds the same sprite. Loads advance only as frames are stepped, while clearing the image and
 * giving up an older request happen at once. The last test covers removing list rows, which also
 * takes effect at the end of a frame.
 */
#include "shell/ui/UIUtils.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/ui/UI.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/Frames.h"

namespace Harrowlane::Core::UI {
namespace {

using namespace Platform;
using Platform::UI::Colors::Clear;
using Platform::UI::Colors::White;
using TestSupport::kFrame;

// item_1 waits for a chain of two dependencies, so it finishes frames after item_2, which has none.
constexpr const char* kCatalog = R"({"entries": [
  {"address": "Assets/Items/item_1.png", "kind": "sprite", "file": "items/item_1.png", "dependencies": ["Deps/a"]},
  {"address": "Deps/a", "kind": "text", "file": "deps.txt", "dependencies": ["Deps/b"]},
  {"address": "Deps/b", "kind": "text", "file": "deps.txt"},
  {"address": "Assets/Items/item_2.png", "kind": "sprite", "file": "items/item_2.png"},
  {"address": "Assets/Effects/Sprites/Ability/fireball.png", "kind": "sprite", "file": "fx/fireball.png"}
]})";

const std::string kSlow = "Assets/Items/item_1.png";
const std::string kFast = "Assets/Items/item_2.png";

// An empty component that acts as the owner a load runs on; deactivating its object stops the
// load.
class Screen : public Component {};

// A fresh engine with the catalog above, a screen to run the loads on and an icon image below it.
// Table tests make one per case.
class SpriteWorld {
public:
    // The files are written and the folder is set before the catalog that names them is loaded, so
    // every address in it can be resolved.
    SpriteWorld() {
        folder.Write("items/item_1.png", ContentTest::Png(1, 1, 255, 0, 0));
        folder.Write("items/item_2.png", ContentTest::Png(2, 2, 0, 255, 0));
        folder.Write("fx/fireball.png", ContentTest::Png(3, 3, 0, 0, 255));
        folder.Write("deps.txt", "x");
        Content::SetFolder(folder.Path());
        EXPECT_TRUE(Content::LoadCatalog(kCatalog, "catalog.json"));
        GameObject& go = GameObject::Create("Screen");
        screen = &go.AddComponent<Screen>();
        GameObject& icon = GameObject::Create("Icon", go.GetTransform());
        image = &icon.AddComponent<Platform::UI::Image>();
    }
    void Frames(int n) { engine->StepFrames(n, kFrame); }
    // Names the sprite by its address, with "none" for an image that has no sprite.
    std::string Shown() const { return image->sprite ? image->sprite->Address : "none"; }

    EngineScope engine;
    ContentTest::ContentFolder folder;
    Screen* screen = nullptr;
    Platform::UI::Image* image = nullptr;
};

class SpriteLoadTest : public ::testing::Test, public SpriteWorld {};

TEST_F(SpriteLoadTest, TheImageIsClearUntilItsSpriteArrivesThenOpaqueWhite) {
    // A colour that is neither clear nor white, so both changes are visible; it is not restored
    // after the load.
    image->color = {0.2f, 0.3f, 0.4f, 1.0f};
    UIUtils::LoadItemSprite(*screen, 2, *image);
    EXPECT_EQ(image->color, Clear);
    EXPECT_EQ(image->sprite, nullptr);
    // One frame is enough because item_2 has no dependencies to wait for.
    Frames(1);
    EXPECT_EQ(Shown(), kFast);
    EXPECT_EQ(image->color, White);
    EXPECT_EQ(Content::ReferenceCount(kFast), 1);  // held while it shows
}

TEST(SpriteLoadOrder, AnImageShowsItsLatestRequestWhicheverFinishesLast) {
    struct Case {
        const char* name;
        std::vector<std::string> requests;  // in this order, into one image
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"the earlier request finishes last", {kSlow, kFast}, kFast},
        {"the latest request finishes last", {kFast, kSlow}, kSlow},
        {"the same address twice", {kSlow, kSlow}, kSlow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteWorld w;
        // Another screen shows both icons too, so a superseded load still finishes.
        auto slow = Content::LoadSprite(kSlow);
        auto fast = Content::LoadSprite(kFast);

        for (const auto& address : c.requests)
            UIUtils::LoadSprite(*w.screen, address, *w.image);
        EXPECT_TRUE(w.engine->StepUntil([&] { return slow.IsDone() && fast.IsDone(); }, kFrame, 10));
        // Extra frames after both loads are done, so that an outdated request would have time to
        // overwrite the image if it were still listening.
        w.Frames(2);
        EXPECT_EQ(w.Shown(), c.shown);
        EXPECT_EQ(w.image->color, White);
        // The image holds only what it shows; superseded requests were given back.
        EXPECT_EQ(Content::ReferenceCount(kSlow), 1 + (c.shown == kSlow ? 1 : 0));
        // With the slow sprite requested twice, its count is 2, not 3: one for the handle above
        // and one for the image, the first request having been given back. The fast one stays at
        // 1.
        EXPECT_EQ(Content::ReferenceCount(kFast), 1 + (c.shown == kFast ? 1 : 0));
    }
}

TEST_F(SpriteLoadTest, ASupersededLoadThatNobodyElseWantsIsAbandoned) {
    UIUtils::LoadSprite(*screen, kSlow, *image);
    UIUtils::LoadSprite(*screen, kFast, *image);
    // Checked before a frame is stepped: the second request releases the first immediately, and
    // the release reaches its dependency too.
    EXPECT_EQ(Content::ReferenceCount(kSlow), 0);
    EXPECT_EQ(Content::ReferenceCount("Deps/a"), 0);
    Frames(5);
    EXPECT_EQ(Shown(), kFast);
}

TEST_F(SpriteLoadTest, AFailedLoadLeavesNoSpriteOpaqueWhiteAndLogsItsAddressOnce) {
    // A sprite is put up first, so the failing load has something to remove and a reference to
    // give back.
    UIUtils::LoadItemSprite(*screen, 2, *image);
    Frames(1);
    ASSERT_EQ(Shown(), kFast);
    // Capturing starts after the good load, so the single warning can come only from item 99,
    // which the catalog does not list.
    LogCapture log;
    UIUtils::LoadItemSprite(*screen, 99, *image);
    Frames(3);
    EXPECT_EQ(image->sprite, nullptr);
    EXPECT_EQ(image->color, White);
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Assets/Items/item_99.png"), std::string::npos) << warnings[0];
    EXPECT_EQ(Content::ReferenceCount(kFast), 0);  // no longer shown: given back
}

TEST_F(SpriteLoadTest, AbilityIconsAreAddressedByTheEffectIdInLowerCaseWithoutSpaces) {
    EXPECT_EQ(UIUtils::AbilitySpriteAddress("Fire Ball"), "Assets/Effects/Sprites/Ability/fireball.png");
    // The number goes into the address as it is, sign included, with no range check.
    EXPECT_EQ(UIUtils::ItemSpriteAddress(-3), "Assets/Items/item_-3.png");
    UIUtils::LoadAbilitySprite(*screen, "Fire Ball", *image);
    Frames(1);
    EXPECT_EQ(Shown(), "Assets/Effects/Sprites/Ability/fireball.png");
}

// The owner stops before the first frame, so neither the sprite nor the white colour is ever
// applied. Later the same image must still work with another owner.
TEST_F(SpriteLoadTest, AnOwnerGoneBeforeTheLoadLeavesTheImageClearAndTheImageGivesItsHandlesBack) {
    GameObject& other = GameObject::Create("Other");
    auto& owner = other.AddComponent<Screen>();
    UIUtils::LoadSprite(owner, kSlow, *image);
    other.SetActive(false);  // stops the owner's routines
    Frames(5);
    EXPECT_EQ(image->sprite, nullptr);
    EXPECT_EQ(image->color, Clear);

    UIUtils::LoadSprite(*screen, kFast, *image);
    Frames(1);
    ASSERT_EQ(Shown(), kFast);
    Destroy(image->GetGameObject());
    // Destruction takes effect when a frame is stepped, and the image's references are returned
    // with it.
    Frames(1);
    EXPECT_EQ(Content::ReferenceCount(kSlow), 0);
    EXPECT_EQ(Content::ReferenceCount(kFast), 0);
}

class Widget : public Component {};

// Covers a direct row, an inactive row, a row inside a group, an active row under an inactive
// parent, and a child that is no widget.
TEST(ClearWidgets, DestroysTheActiveWidgetsUnderTheContainerAtTheEndOfTheFrame) {
    EngineScope engine;
    GameObject& list = GameObject::Create("List");
    auto& owner = list.AddComponent<Screen>();
    auto child = [](const char* name, GameObject& parent, bool widget, bool active) -> GameObject& {
        GameObject& go = GameObject::Create(name, parent.GetTransform());
        if (widget)
            go.AddComponent<Widget>();
        go.SetActive(active);
        return go;
    };
    // A Ref turns false once its object is destroyed, so it can be tested afterwards, where a
    // plain reference would dangle.
    Ref<GameObject> row1 = child("Row1", list, true, true);
    Ref<GameObject> row2 = child("Row2", list, true, false);
    GameObject& group = child("Group", list, false, true);
    Ref<GameObject> row3 = child("Row3", group, true, true);
    GameObject& hidden = child("Hidden", list, false, false);
    // Active itself but under an inactive parent, so it is spared: activity counts through the
    // whole hierarchy.
    Ref<GameObject> row4 = child("Row4", hidden, true, true);
    Ref<GameObject> label = child("Label", list, false, true);

    UIUtils::ClearWidgets<Widget>(owner, list.GetTransform());
    // Still there for the rest of the frame.
    EXPECT_TRUE(row1 && row1->IsDestroyRequested());
    EXPECT_TRUE(row3 && row3->IsDestroyRequested());
    engine->Step(kFrame);
    EXPECT_FALSE(row1);
    EXPECT_FALSE(row3);
    EXPECT_TRUE(row2);
    EXPECT_TRUE(row4);
    EXPECT_TRUE(label);
    // The search reaches below the direct children, but a group that loses its rows stays in
    // place.
    EXPECT_EQ(group.GetTransform().ChildCount(), 0u);
    EXPECT_EQ(list.GetTransform().ChildCount(), 4u);  // Row2, Group, Hidden, Label
}

}  // namespace
}  // namespace Harrowlane::Core::UI
