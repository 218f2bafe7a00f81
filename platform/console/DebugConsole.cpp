/*
 * Builds a persistent console object with a hidden panel, then shows or hides that panel and
 * notifies listeners of changes.
 */
#include "platform/console/DebugConsole.h"

#include "platform/engine/GameObject.h"

namespace Platform {

DebugConsole& DebugConsole::Create() {
    GameObject& root = GameObject::Create("Debug Console");
    DontDestroyOnLoad(root);
    auto& console = root.AddComponent<DebugConsole>();
    GameObject& panel = GameObject::Create("Panel", root.GetTransform());
    panel.SetActive(false);
    console.panel = &panel;
    return console;
}

void DebugConsole::SetVisible(bool visible) {
    // Done even when the state is unchanged, so a panel assigned later still receives it.
    if (GameObject* p = panel.Get())
        p->SetActive(visible);
    if (visible_ == visible)
        return;
    visible_ = visible;
    changed_.Raise(visible);
}

}  // namespace Platform
