#pragma once
// Turns each frame's touches and mouse into pointer notifications (PointerEvents.h) on the topmost tap
// target, and keeps the selection. It runs at the engine's pointer-events step, after the fixed steps
// and before the per-frame updates, so an Update already sees this frame's taps and IsPointerOverGameObject.
//
// Pointers: every touch is one pointer (its finger id); without touches in a frame the mouse is the
// pointer kMousePointerId (left button). A touch comes over its target when it begins and leaves it
// when it ends; the mouse hovers.
//
// Tap target: the topmost graphic with raycastTarget under the point whose canvas groups all block
// taps, where the masks and scroll viewports above it leave it showing: the order and the clips are
// the ones the painter draws (UiRegistry.h, Canvas.h). A graphic that is no target lets the tap through; a
// target with no handler anywhere up its parents takes the tap and nothing happens (a full-screen backdrop).
//
// One EventSystem is current (the last one enabled); with none, the UI takes no input. Handlers that
// throw are logged with the component's name; the others still run.
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/ui/PointerEvents.h"

namespace Platform::UI {

class EventSystem : public Component {
public:
    std::string TypeName() const override { return "EventSystem"; }

    static EventSystem* current();

    int pixelDragThreshold = 10;

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Deselects the old object (ISelectHandler-like: Selectable::OnDeselect) and selects the new one.
    void SetSelectedGameObject(GameObject* object);

    // Whether that pointer is over a tap target this frame.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;
    // Every tap target under the point, topmost first (blocked ones left out).
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint) const;
    // The topmost one (none: over nothing).
    RaycastResult Raycast(glm::vec2 screenPoint) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Pointer {
        PointerEventData data;
        std::vector<Ref<GameObject>> hovered;  // the hit object and its parents
        Ref<GameObject> clickHandler;          // found at the press
        bool pressed = false;
        bool seen = false;  // has a position from an earlier frame
    };

    static std::vector<RaycastResult> Hits(glm::vec2 screenPoint, bool firstOnly);
    void Process();
    void Move(Pointer& p, glm::vec2 position);
    void Hover(Pointer& p, GameObject* over);
    void Press(Pointer& p);
    void Drag(Pointer& p);
    void Release(Pointer& p, bool click);

    Subscription frame_;
    std::map<int, Pointer> pointers_;
    Ref<GameObject> selected_;
    bool stalePointers_ = false;  // disabled: forget the pointers when enabled again
};

}  // namespace Platform::UI
