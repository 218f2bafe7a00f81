#pragma once
// The developers' console: an object that is shown or hidden as the application's settings ask (it
// starts hidden). Showing it activates its object, so whatever a builder hangs below it (a log view, a
// command line) appears and disappears with it; the component itself stays on an active parent or on the
// object, and keeps its state while hidden.
//
//   auto& console = Platform::DebugConsole::Create();   // at the persistent root, hidden
//   console.SetVisible(appConf.debugConsole);
//
// Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace Platform {

class DebugConsole : public Component {
public:
    std::string TypeName() const override { return "DebugConsole"; }

    // An object "Debug Console" kept across scene changes, with its panel child hidden.
    static DebugConsole& Create();

    // The object shown and hidden; a child of the console's object made by Create (or set by a builder).
    Ref<GameObject> panel;

    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    void Toggle() { SetVisible(!visible_); }
    void SetVisible(bool visible);
    bool IsVisible() const { return visible_; }

    // Raised with the new state when it changes.
    Event<bool>& OnVisibilityChanged() { return changed_; }

private:
    bool visible_ = false;
    Event<bool> changed_;
};

}  // namespace Platform
