/*
 * Rewrites the local z each update, whatever moved it since the last one.
 */
#include "world/camera/FixPlayerCamZ.h"

#include "platform/engine/GameObject.h"

void FixPlayerCamZ::Update() {
    glm::vec3 p = GetTransform().LocalPosition();
    p.z = -1.0f;
    GetTransform().SetLocalPosition(p);
}
