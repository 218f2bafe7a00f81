#pragma once
// Which ground layer of the active terrain lies under a world position: the splat map is read once, when
// the detector is made, and each question looks up the cell under the position with the terrain's
// position and size at that moment. The dominant layer is the first of the largest weight; a cell off
// the map, a map without layers, or no terrain at all give layer 0.
#include <vector>

#include <glm/vec3.hpp>

class TerrainDetector {
public:
    // Reads the active terrain's splat map (none: an empty map).
    TerrainDetector();

    int GetActiveTerrainTextureIdx(const glm::vec3& position) const;

    int alphamapWidth = 0;
    int alphamapHeight = 0;
    int numTextures = 0;
    // [z cell][x cell][layer].
    std::vector<std::vector<std::vector<float>>> splatmapData;
};
