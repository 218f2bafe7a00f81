#pragma once
// A terrain: a height field over a rectangle of the xz plane, starting at its object's position and
// spanning TerrainData::size (x width, y the height of a full sample, z length), with a splat map that
// says how much of each ground layer covers each cell. Only position counts; rotation and scale are not
// applied, as level designers place terrains axis-aligned.
//
//   auto data = std::make_shared<TerrainData>();
//   data->size = {100, 20, 100};
//   data->SetHeights(3, 3, {0, 0, 0, 0, 0.5f, 0, 0, 0, 0});   // row by row along z, 0..1 of size.y
//   go.AddComponent<Terrain>().terrainData = data;
//   float y = Terrain::activeTerrain()->SampleHeight(p);        // above the terrain object's y
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"

namespace Platform {

class TerrainData {
public:
    glm::vec3 size{1.0f, 1.0f, 1.0f};

    // Samples, resolutionX along x by resolutionZ along z, row by row along z (heights[z * resolutionX
    // + x]), each 0..1 of size.y. Refused (false, nothing changes) unless both resolutions are at least
    // 1 and the count matches.
    bool SetHeights(int resolutionX, int resolutionZ, std::vector<float> heights);
    int HeightmapResolutionX() const { return resX_; }
    int HeightmapResolutionZ() const { return resZ_; }
    // The sample at (x, z), clamped into the grid, in world units (0 without samples).
    float GetHeight(int x, int z) const;
    // The height at normalised coordinates (0..1 across the size, clamped), bilinear between samples.
    float GetInterpolatedHeight(float nx, float nz) const;

    // The splat map: width cells along x, height cells along z, layers weights each, stored [z][x][layer].
    // Refused (false) unless all three are at least 1 and the count matches.
    bool SetAlphamaps(int width, int height, int layers, std::vector<float> weights);
    int alphamapWidth() const { return alphaW_; }
    int alphamapHeight() const { return alphaH_; }
    int alphamapLayers() const { return alphaLayers_; }
    // The cells [z][x][layer] of the block starting at cell (x, z), width by height cells, cut to the map.
    std::vector<std::vector<std::vector<float>>> GetAlphamaps(int x, int z, int width, int height) const;

private:
    int resX_ = 0, resZ_ = 0;
    std::vector<float> heights_;
    int alphaW_ = 0, alphaH_ = 0, alphaLayers_ = 0;
    std::vector<float> weights_;
};

class Terrain : public Component {
public:
    std::string TypeName() const override { return "Terrain"; }

    std::shared_ptr<TerrainData> terrainData;

    // The ground height under the world point, relative to the terrain's own y (add
    // GetPosition().y for a world height). Outside the rectangle the nearest edge counts; without data, 0.
    float SampleHeight(const glm::vec3& worldPosition) const;
    glm::vec3 GetPosition() const { return GetTransform().Position(); }

    // The first enabled terrain on an active object, in creation order, or nullptr.
    static Terrain* activeTerrain();
    static std::vector<Terrain*> activeTerrains();
};

}  // namespace Platform
