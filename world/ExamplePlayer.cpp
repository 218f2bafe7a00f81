/*
 * Sets up an avatar's glue: only a controlled one is linked to its model's footstep listener and
 * given a ground detector.
 */
#include "world/ExamplePlayer.h"

#include "world/AnimEventListener.h"

void ExamplePlayer::Init(bool controlled) {
    isControlled = controlled;
    if (!controlled)
        return;
    if (auto* listener = GetComponentInChildren<AnimEventListener>(true))
        listener->Init(this);
    terrainDetector = std::make_unique<TerrainDetector>();
}
