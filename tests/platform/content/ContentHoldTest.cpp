/*
 * Checks holds on content loads: while an address is held its load stays open, and lifting the
 * hold lets it finish. The fixture registers two templates and a catalog in which Avatar depends
 * on Model; each test sets a hold, starts a load, steps frames and looks at the handle.
 */
#include <gtest/gtest.h>

#include "platform/content/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "tests/support/Frames.h"

namespace {

using namespace Platform;

// A template that needs another one first, both listed.
class ContentHoldTest : public ::testing::Test {
public:
    ContentHoldTest() {
        Templates::Register("Avatar", [](GameObject&) {});
        Templates::Register("Model", [](GameObject&) {});
        EXPECT_TRUE(Content::LoadCatalog(
            R"({"entries":[{"address":"Avatar","kind":"template","dependencies":["Model"]},
                           {"address":"Model","kind":"template"}]})",
            "test"));
    }
    void Frames(int n) { engine->StepFrames(n, TestSupport::kFrame); }
    EngineScope engine;
};

TEST_F(ContentHoldTest, AHeldLoadWaitsWithItsDependenciesInUntilTheHoldIsLifted) {
    Content::Hold("Avatar", true);
    auto avatar = Content::LoadTemplate("Avatar");
    // Twenty frames are far more than the two this load needs once it is free, so only the hold
    // can keep it open. Model is already referenced by then: the dependency isn't held up.
    Frames(20);
    EXPECT_FALSE(avatar.IsDone());
    EXPECT_EQ(Content::ReferenceCount("Model"), 1);
    Content::Hold("Avatar", false);
    Frames(2);
    ASSERT_TRUE(avatar.IsDone());
    EXPECT_FALSE(avatar.HasFailed());
    ASSERT_NE(avatar.Result(), nullptr);
    EXPECT_EQ(avatar.Result()->Address, "Avatar");
}

TEST_F(ContentHoldTest, AHoldOnOneAddressLeavesTheOthersAlone) {
    Content::Hold("Avatar", true);
    auto model = Content::LoadTemplate("Model");
    Frames(2);
    EXPECT_TRUE(model.IsDone());
    Content::Hold("Nothing", false);  // lifting a hold that was never made does nothing
}

}  // namespace
