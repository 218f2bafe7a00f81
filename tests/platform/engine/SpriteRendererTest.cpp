/*
 * Checks that writing through material() gives a sprite its own copy of the shared material and
 * leaves the other sprites untouched.
 */
#include "platform/engine/SpriteRenderer.h"

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

using namespace Platform;

namespace {

TEST(SpriteRendererTest, AShineWrittenToOneSpritesMaterialStaysOnIt) {
    EngineScope engine;
    auto shared = std::make_shared<Material>("Shine");
    shared->SetFloat("_Width", 0.2f);
    auto& a = GameObject::Create("A").AddComponent<SpriteRenderer>();
    auto& b = GameObject::Create("B").AddComponent<SpriteRenderer>();
    a.sharedMaterial = b.sharedMaterial = shared;

    // The first call replaces the shared material of this sprite with an instance, and later calls
    // go on using it, as the single "(Instance)" in the name checks.
    a.material().SetFloat("_TimeController", 0.5f);
    a.material().SetFloat("_Width", 0.3f);
    EXPECT_FLOAT_EQ(a.material().GetFloat("_TimeController"), 0.5f);
    EXPECT_FLOAT_EQ(a.sharedMaterial->GetFloat("_Width"), 0.3f);  // the instance is what it now shares
    // The original keeps 0.2, so the other sprite still reads that.
    EXPECT_FLOAT_EQ(shared->GetFloat("_Width"), 0.2f);
    EXPECT_FALSE(shared->HasProperty("_TimeController"));
    EXPECT_FLOAT_EQ(b.sharedMaterial->GetFloat("_Width"), 0.2f);
    EXPECT_EQ(a.material().name, "Shine (Instance)");
    // Without a shared material the instance starts empty: unset properties read 0.
    auto& c = GameObject::Create("C").AddComponent<SpriteRenderer>();
    EXPECT_EQ(c.material().GetFloat("_Width"), 0.0f);
    EXPECT_FALSE(c.isVisible());
}

}  // namespace
