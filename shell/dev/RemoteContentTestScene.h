#pragma once
// The developers' built-in scene "RemoteContentTest": a canvas with a progress bar, a progress text and
// three buttons (GetRemoteContentButton, CheckCatalogButton, ClearCacheButton) around one
// LoadAssetsFromRemote, which downloads the label "levels" on the first frame and then loads the remote
// scene "levels". Nothing in the game's flow loads it; a developer (or a test) does.
#include <string_view>

#include "platform/engine/Scene.h"

struct RemoteContentTestScene {
    static constexpr std::string_view Name = "RemoteContentTest";

    static void Build(Platform::Scene scene);
    static void Register();
};
