/*
 * Answers ground-height queries over a sampled grid and cuts blocks out of a splat map. Both
 * setters store nothing until the array length matches the given dimensions, and the readers rely
 * on that when they index the flat vectors. A query runs from SampleHeight, which turns a world
 * point into fractions of the terrain's size, through GetInterpolatedHeight, which blends four
 * samples, to GetHeight, which clamps the indices. GetHeight applies size.y on read, so a changed
 * size takes effect without setting the heights again.
 */
#include "platform/engine/Terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Mathf.h"

namespace Platform {

bool TerrainData::SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights) {
    // The product is formed in size_t so that two large resolutions do not overflow int.
    if (resolutionX < 1 || resolutionZ < 1 ||
        heights.size() != static_cast<std::size_t>(resolutionX) * static_cast<std::size_t>(resolutionZ))
        return false;
    resX_ = resolutionX;
    resZ_ = resolutionZ;
    heights_ = std::move(heights);
    return true;
}

float TerrainData::GetHeight(int x, int z) const {
    // Without samples resX_ is 0, and the clamp below would get an upper bound of -1, under its
    // lower bound.
    if (heights_.empty())
        return 0.0f;
    x = std::clamp(x, 0, resX_ - 1);
    z = std::clamp(z, 0, resZ_ - 1);
    return heights_[static_cast<std::size_t>(z) * static_cast<std::size_t>(resX_) +
                    static_cast<std::size_t>(x)] *
           size.y;
}

float TerrainData::GetInterpolatedHeight(float nx, float nz) const {
    if (heights_.empty())
        return 0.0f;
    // NaN clamps to 0 rather than reaching an index.
    nx = std::isnan(nx) ? 0.0f : Mathf::Clamp01(nx);
    nz = std::isnan(nz) ? 0.0f : Mathf::Clamp01(nz);
    // Samples sit on both edges, so the grid spans resX_ - 1 steps: with 3 samples nx = 0.75 gives
    // gx = 1.5, hence x0 = 1 and fx = 0.5.
    const float gx = nx * static_cast<float>(resX_ - 1), gz = nz * static_cast<float>(resZ_ - 1);
    const int x0 = static_cast<int>(std::floor(gx)), z0 = static_cast<int>(std::floor(gz));
    const float fx = gx - static_cast<float>(x0), fz = gz - static_cast<float>(z0);
    // At the far edge x0 + 1 is past the grid; GetHeight clamps it back, so the edge sample blends
    // with itself.
    const float h00 = GetHeight(x0, z0), h10 = GetHeight(x0 + 1, z0);
    const float h01 = GetHeight(x0, z0 + 1), h11 = GetHeight(x0 + 1, z0 + 1);
    return Mathf::LerpUnclamped(Mathf::LerpUnclamped(h00, h10, fx), Mathf::LerpUnclamped(h01, h11, fx), fz);
}

bool TerrainData::SetAlphamaps(int width, int height, int layers, std::vector<float> weights) {
    if (width < 1 || height < 1 || layers < 1 ||
        weights.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                              static_cast<std::size_t>(layers))
        return false;
    alphaW_ = width;
    alphaH_ = height;
    alphaLayers_ = layers;
    weights_ = std::move(weights);
    return true;
}

std::vector<std::vector<std::vector<float>>> TerrainData::GetAlphamaps(int x, int z, int width,
                                                                       int height) const {
    std::vector<std::vector<std::vector<float>>> out;
    // The start may equal the map's size, which leaves an empty range. A negative start only loses
    // the part outside: x = -2 with width 5 covers cells 0 to 2.
    const int x0 = std::clamp(x, 0, alphaW_), z0 = std::clamp(z, 0, alphaH_);
    const int x1 = std::clamp(x + std::max(width, 0), x0, alphaW_),
              z1 = std::clamp(z + std::max(height, 0), z0, alphaH_);
    for (int cz = z0; cz < z1; ++cz) {
        auto& row = out.emplace_back();
        for (int cx = x0; cx < x1; ++cx) {
            // Layers of one cell lie together. In a map 4 wide with 2 layers, cell (1, 2) starts
            // at (2 * 4 + 1) * 2 = 18.
            const auto first =
                weights_.begin() + static_cast<std::ptrdiff_t>(
                                       (static_cast<std::size_t>(cz) * static_cast<std::size_t>(alphaW_) +
                                        static_cast<std::size_t>(cx)) *
                                       static_cast<std::size_t>(alphaLayers_));
            row.emplace_back(first, first + alphaLayers_);
        }
    }
    return out;
}

float Terrain::SampleHeight(const glm::vec3& worldPosition) const {
    if (!terrainData)
        return 0.0f;
    const glm::vec3 origin = GetPosition();
    const glm::vec3 size = terrainData->size;
    // A side without extent maps to its near edge instead of dividing by zero. Points outside give
    // fractions below 0 or above 1, which GetInterpolatedHeight clamps.
    const float nx = size.x > 0.0f ? (worldPosition.x - origin.x) / size.x : 0.0f;
    const float nz = size.z > 0.0f ? (worldPosition.z - origin.z) / size.z : 0.0f;
    return terrainData->GetInterpolatedHeight(nx, nz);
}

Terrain* Terrain::activeTerrain() {
    for (Terrain* t : FindObjectsOfType<Terrain>())
        if (t->IsActiveAndEnabled())
            return t;
    return nullptr;
}

std::vector<Terrain*> Terrain::activeTerrains() {
    std::vector<Terrain*> out;
    for (Terrain* t : FindObjectsOfType<Terrain>())
        if (t->IsActiveAndEnabled())
            out.push_back(t);
    return out;
}

}  // namespace Platform
