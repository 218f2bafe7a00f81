#pragma once
// The ground of a terrain for queries: rays and sphere casts stop on its height field. It uses
// terrainData when set, else the data of the Terrain on its own object; only the object's position
// counts. A cast from below the ground starts inside (a ray then passes, a sphere cast reports 0).
// Sphere casts meet the ground where the sphere's lowest point would, which is exact on flat ground and
// close on gentle slopes.
#include <memory>

#include "platform/engine/Terrain.h"
#include "platform/physics/Collider.h"

namespace Platform {

class TerrainCollider : public Collider {
public:
    std::string TypeName() const override { return "TerrainCollider"; }

    std::shared_ptr<TerrainData> terrainData;

    std::optional<Shape> WorldShape() const override { return std::nullopt; }
    Bounds bounds() const override;
    glm::vec3 ClosestPoint(const glm::vec3& point) const override;
    std::optional<SweepHit> Cast(const glm::vec3& origin, const glm::vec3& direction, float radius,
                                 float maxDistance) const override;

private:
    const TerrainData* Data() const;
    float GroundAt(const TerrainData& d, float x, float z) const;
};

}  // namespace Platform
