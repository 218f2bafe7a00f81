/*
 * Copies the active terrain's layer weights once and later answers which layer is heaviest at a
 * world position. The constructor fills the map and its dimensions; the query converts the
 * position to a cell with the terrain active at the time of the call. Weights changed after
 * construction are not seen.
 */
#include "world/control/TerrainDetector.h"

#include <cmath>

#include "platform/engine/Terrain.h"
#include "platform/engine/Transform.h"

TerrainDetector::TerrainDetector() {
    const Platform::Terrain* terrain = Platform::Terrain::activeTerrain();
    if (!terrain || !terrain->terrainData)
        return;
    const Platform::TerrainData& data = *terrain->terrainData;
    alphamapWidth = data.alphamapWidth();
    alphamapHeight = data.alphamapHeight();
    splatmapData = data.GetAlphamaps(0, 0, alphamapWidth, alphamapHeight);
    const int cells = alphamapWidth * alphamapHeight;
    // A map with no cells counts as having no layers, so the query's first test turns it away.
    numTextures = cells > 0 ? data.alphamapLayers() : 0;
}

int TerrainDetector::GetActiveTerrainTextureIdx(const glm::vec3& position) const {
    const Platform::Terrain* terrain = Platform::Terrain::activeTerrain();
    if (numTextures < 1 || !terrain || !terrain->terrainData)
        return 0;
    const glm::vec3 origin = terrain->GetPosition();
    const glm::vec3 size = terrain->terrainData->size;
    if (size.x <= 0.0f || size.z <= 0.0f)
        return 0;
    // Share of the terrain's size, scaled to cells: origin 0, size 500, width 512 and x 250 give
    // 256.
    const float cx = (position.x - origin.x) / size.x * static_cast<float>(alphamapWidth);
    const float cz = (position.z - origin.z) / size.z * static_cast<float>(alphamapHeight);
    // Truncated toward zero, so a position a little before the map's edge still reads cell 0.
    if (!std::isfinite(cx) || !std::isfinite(cz) || cx <= -1.0f || cz <= -1.0f ||
        cx >= static_cast<float>(alphamapWidth) || cz >= static_cast<float>(alphamapHeight))
        return 0;
    // The range test has to come before these casts, because converting a float that does not fit
    // an int is undefined.
    const auto x = static_cast<std::size_t>(static_cast<int>(cx));
    const auto z = static_cast<std::size_t>(static_cast<int>(cz));
    if (z >= splatmapData.size() || x >= splatmapData[z].size())
        return 0;
    const std::vector<float>& weights = splatmapData[z][x];
    int best = 0;
    float maximum = 0.0f;
    for (int layer = 0; layer < static_cast<int>(weights.size()) && layer < numTextures; ++layer) {
        // Strictly greater, so weights 0.2, 0.4, 0.4 pick layer 1, and all-zero weights leave
        // layer 0.
        if (weights[static_cast<std::size_t>(layer)] > maximum) {
            maximum = weights[static_cast<std::size_t>(layer)];
            best = layer;
        }
    }
    return best;
}
