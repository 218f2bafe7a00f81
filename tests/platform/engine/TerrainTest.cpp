/*
 * Checks height sampling, splat map access and the choice of the active terrain. Most height cases
 * rest on one small terrain whose samples can be worked out by hand, and the splat map is tested
 * on plain TerrainData without an engine.
 */
#include "platform/engine/Terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"

using namespace Platform;

namespace {

// A 10 x 10 terrain at (100, 5, 200), 8 high, with 3 x 3 samples: 0 everywhere but the far row
// (z = 10), which rises 0, 0.5, 1 along x.
Terrain& MakeTerrain(const std::string& name = "Terrain") {
    GameObject& go = GameObject::Create(name);
    go.GetTransform().SetPosition({100, 5, 200});
    auto data = std::make_shared<TerrainData>();
    data->size = {10, 8, 10};
    // Samples go row by row along z with x running fastest, so the last three values are the far
    // row. Scaled by the height of 8 they give 0, 4 and 8.
    EXPECT_TRUE(data->SetHeights(3, 3, {0, 0, 0, 0, 0, 0, 0, 0.5f, 1}));
    auto& t = go.AddComponent<Terrain>();
    t.terrainData = data;
    return t;
}

TEST(TerrainTest, SampleHeightBlendsTheFourSamplesAroundAPoint) {
    EngineScope engine;
    Terrain& t = MakeTerrain();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        float x, z, expected;  // x and z relative to the terrain's corner
    };
    const Case cases[] = {
        {"a sample", 10, 10, 8},
        {"another sample", 5, 10, 4},
        {"between two samples", 7.5f, 10, 6},
        {"the middle of a cell", 7.5f, 7.5f, 3},  // (0 + 0 + 4 + 8) / 4
        {"a quarter into a cell", 10, 6.25f, 2},
        {"the near edge", 10, 0, 0},
        {"outside, beyond the far corner", 30, 30, 8},
        {"outside, before the near edge", 5, -20, 0},
        {"outside beside the far row", -3, 10, 0},
        {"not a number", nan, nan, 0},
    };
    // Between samples the height is blended: x = 7.5 on the far row gives (4 + 8) / 2 = 6, and z =
    // 6.25 is a quarter of the way from 5 to 10, so 8 / 4 = 2. Points outside take the nearest
    // edge, and NaN gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The height is above the terrain's own y, whatever y is asked for.
        EXPECT_NEAR(t.SampleHeight({100 + c.x, -40, 200 + c.z}), c.expected, 1e-5f);
    }
}

TEST(TerrainTest, WithoutDataOrWithBadSizesTheGroundIsFlatAndNothingChanges) {
    EngineScope engine;
    auto& t = GameObject::Create("T").AddComponent<Terrain>();
    EXPECT_EQ(t.SampleHeight({1, 2, 3}), 0.0f);
    TerrainData data;
    // Three values cannot fill a 2 x 2 grid, and seven cannot fill 2 x 2 x 2 below. A refused call
    // leaves the sizes at 0.
    EXPECT_FALSE(data.SetHeights(2, 2, {1, 2, 3}));
    EXPECT_FALSE(data.SetHeights(0, 0, {}));
    EXPECT_FALSE(data.SetAlphamaps(2, 2, 2, std::vector<float>(7)));
    EXPECT_EQ(data.HeightmapResolutionX(), 0);
    EXPECT_EQ(data.alphamapLayers(), 0);
    EXPECT_TRUE(data.GetAlphamaps(0, 0, 4, 4).empty());
}

TEST(TerrainTest, TheSplatMapIsReadByZThenXThenLayer) {
    TerrainData data;
    // 3 cells along x, 2 along z, 2 layers: the weight of layer 0 is 0.z x, layer 1 its complement.
    std::vector<float> w;
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 3; ++x) {
            // Every cell gets its own weight, and the sides differ in length, so swapped axes
            // would show: z = 1, x = 2 gives 0.1 + 0.02 = 0.12.
            const float v = static_cast<float>(z) * 0.1f + static_cast<float>(x) * 0.01f;
            w.push_back(v);
            w.push_back(1 - v);
        }
    ASSERT_TRUE(data.SetAlphamaps(3, 2, 2, w));
    const auto all = data.GetAlphamaps(0, 0, data.alphamapWidth(), data.alphamapHeight());
    ASSERT_EQ(all.size(), 2u);
    ASSERT_EQ(all[0].size(), 3u);
    EXPECT_FLOAT_EQ(all[1][2][0], 0.12f);
    EXPECT_FLOAT_EQ(all[1][2][1], 0.88f);
    EXPECT_FLOAT_EQ(all[0][1][0], 0.01f);
    // A block is cut to the map.
    const auto block = data.GetAlphamaps(2, 1, 5, 5);
    // The block starts at x = 2, z = 1, the last cell of the map, so one cell is left of the 5 x 5
    // asked for. A block wholly outside comes back empty.
    ASSERT_EQ(block.size(), 1u);
    ASSERT_EQ(block[0].size(), 1u);
    EXPECT_FLOAT_EQ(block[0][0][0], 0.12f);
    EXPECT_TRUE(data.GetAlphamaps(-5, -5, 2, 2).empty());
}

TEST(TerrainTest, TheActiveTerrainIsTheFirstEnabledOne) {
    EngineScope engine;
    EXPECT_EQ(Terrain::activeTerrain(), nullptr);
    Terrain& a = MakeTerrain("A");
    Terrain& b = MakeTerrain("B");
    EXPECT_EQ(Terrain::activeTerrain(), &a);
    // Deactivating the object and disabling the component, as done to the second terrain, both
    // take a terrain out of the choice.
    a.GetGameObject().SetActive(false);
    EXPECT_EQ(Terrain::activeTerrain(), &b);
    b.SetEnabled(false);
    EXPECT_EQ(Terrain::activeTerrain(), nullptr);
}

}  // namespace
