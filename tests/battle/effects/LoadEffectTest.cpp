/*
 * Checks how the battle controller loads an effect by id, through the content catalog and its
 * cache, and leaves an instance in effectPlayer. The fixture lists two addresses and opens a
 * battle; each test then runs the LoadEffect coroutine and compares the instance, the cache
 * entries and the content reference counts. Deactivating the controller is what releases the
 * handles.
 */
#include <string>

#include "battle/effects/EffectCache.h"
#include "battle/effects/EffectTemplates.h"
#include "platform/content/Content.h"
#include "platform/engine/Log.h"
#include "tests/battle/BattleFixture.h"

namespace BattleTest {
namespace {

using Harrowlane::Core::Battle::EffectCache;
using Harrowlane::Core::Battle::EffectPlayer;
using Harrowlane::Core::Battle::EffectTemplates;

class LoadEffectTest : public BattleFixture {
public:
    Platform::LogCapture log;

    // Both addresses are in the catalog, but only Slash has a template registered, so Broken is
    // found and then fails to load. The catalog is loaded before the battle opens.
    LoadEffectTest() {
        EffectTemplates::RegisterAbilityEffect("Slash");
        const std::string catalog = R"({"entries":[{"address":")" + EffectCache::Address("Slash") +
                                    R"(","kind":"template"},{"address":")" + EffectCache::Address("Broken") +
                                    R"(","kind":"template"}]})";
        EXPECT_TRUE(Platform::Content::LoadCatalog(catalog, "effects"));
        Open();
    }
    // Runs the load on the controller and returns the instance it left (none when it left none).
    EffectPlayer* Load(const std::string& id) {
        // The coroutine runs on the controller, so that object must be active. Frames are stepped
        // until it is done, and only then is the result read.
        auto handle = controller->StartCoroutine(BattleManager::LoadEffect(controller, id));
        EXPECT_TRUE(TestSupport::FramesUntil([&] { return handle.IsDone(); }));
        return controller->effectPlayer.Get();
    }
};

TEST_F(LoadEffectTest, LoadsOnceThenInstantiatesTheCachedTemplate) {
    EffectPlayer* first = Load("Slash");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Info, "load effect id: Slash"));
    EXPECT_TRUE(controller->Effects().Holds("Slash"));
    EXPECT_EQ(Platform::Content::ReferenceCount(EffectCache::Address("Slash")), 1);
    EXPECT_GT(first->GetTotalDuration(), 0.2);

    EffectPlayer* second = Load("Slash");
    ASSERT_NE(second, nullptr);
    // The template is shared but the instance is not: the second load makes a new player while the
    // reference count stays at 1.
    EXPECT_NE(second, first);
    EXPECT_EQ(Platform::Content::ReferenceCount(EffectCache::Address("Slash")), 1);
    EXPECT_EQ(controller->Effects().Size(), 1u);
}

TEST_F(LoadEffectTest, AMissingTemplateLeavesNoInstanceRatherThanTheLastOne) {
    // The id holds a line break, which must not reach the log raw, or one warning would read as
    // two lines.
    const std::string hostile = "../../Slash\nforged line";
    const struct {
        const char* name;
        std::string id;
    } cases[] = {
        {"not in the catalog", "Nothing"},
        {"listed but never built", "Broken"},
        {"a hostile name", hostile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good load first, so there is an instance to remove. Without it, a null result would
        // not show that a failed load clears the last one.
        ASSERT_NE(Load("Slash"), nullptr);
        log.Clear();
        EXPECT_EQ(Load(c.id), nullptr);
        EXPECT_FALSE(log.Texts(Platform::LogLevel::Warning).empty());
        for (const auto& line : log.Texts(Platform::LogLevel::Warning))
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
}

// Going inactive returns the count to 0. The cache keeps its entry, so the later load works with a
// handle of its own: Holds stays false and the size stays 1.
TEST_F(LoadEffectTest, AnInactiveControllerGivesItsHandlesBackAndLoadsAfreshWithoutStoring) {
    ASSERT_NE(Load("Slash"), nullptr);
    controller->GetGameObject().SetActive(false);
    EXPECT_FALSE(controller->Effects().Holds("Slash"));
    EXPECT_EQ(Platform::Content::ReferenceCount(EffectCache::Address("Slash")), 0);
    controller->GetGameObject().SetActive(true);
    ASSERT_NE(Load("Slash"), nullptr);
    EXPECT_FALSE(controller->Effects().Holds("Slash"));  // the fresh handle is not the entry's
    EXPECT_EQ(controller->Effects().Size(), 1u);
    controller->GetGameObject().SetActive(false);
    // The fresh handle is outside the cache entry but must be given back all the same.
    EXPECT_EQ(Platform::Content::ReferenceCount(EffectCache::Address("Slash")), 0);
}

TEST_F(LoadEffectTest, WhileTheTemplateLoadsTheLastInstanceIsAlreadyGone) {
    ASSERT_NE(Load("Slash"), nullptr);
    // Switching off and on drops the held handle. Otherwise the next load could use the cached
    // template and would not have to wait.
    controller->GetGameObject().SetActive(false);
    controller->GetGameObject().SetActive(true);
    // Holding the address keeps the load pending, so the state in the middle of the coroutine can
    // be observed.
    Platform::Content::Hold(EffectCache::Address("Slash"), true);
    auto handle = controller->StartCoroutine(BattleManager::LoadEffect(controller, "Slash"));
    Frames(5);
    EXPECT_TRUE(handle.IsRunning());
    // The old instance goes before the wait, not after it, so nothing can play the previous effect
    // in the meantime.
    EXPECT_EQ(controller->effectPlayer.Get(), nullptr);
    Platform::Content::Hold(EffectCache::Address("Slash"), false);
    EXPECT_TRUE(TestSupport::FramesUntil([&] { return handle.IsDone(); }));
    EXPECT_NE(controller->effectPlayer.Get(), nullptr);
}

}  // namespace
}  // namespace BattleTest
