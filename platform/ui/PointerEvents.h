#pragma once
// What the EventSystem tells the components under a pointer. A component takes a notification by
// deriving from its handler; the EventSystem finds the handler by walking up the parents from the
// graphic that was hit, and calls every enabled component of that object that implements it.
//
//   enter / exit   the pointer came over / left an object or one of its children (sent to each object
//                  of the chain from the hit graphic up to the root that was not / is no longer under it)
//   down / up      press and release, both to the object that took the press
//   click          release over the object that took the press, unless a drag elsewhere took over
//   begin drag, drag, end drag   to the drag handler found at the press, once the pointer moved
//                  EventSystem::pixelDragThreshold pixels from where it went down
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {

class Graphic;

inline constexpr int kMousePointerId = -1;

struct RaycastResult {
    Ref<GameObject> gameObject;  // the object of the graphic hit
    Ref<Graphic> graphic;
    int sortingOrder = 0;  // of its canvas
    int index = 0;         // 0: the topmost hit
    glm::vec2 screenPosition{0.0f};
};

struct PointerEventData {
    int pointerId = kMousePointerId;  // a touch's finger id, or kMousePointerId
    glm::vec2 position{0.0f};         // screen pixels, origin bottom left
    glm::vec2 delta{0.0f};            // since the previous frame
    glm::vec2 pressPosition{0.0f};
    RaycastResult pointerCurrentRaycast;  // the topmost hit this frame (none: over nothing)
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;  // the object of the topmost hit
    Ref<GameObject> pointerPress;  // took the press
    Ref<GameObject> pointerDrag;   // takes the drag
    bool dragging = false;
    bool eligibleForClick = false;
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// The enabled components of `object` that implement H.
template <class H>
std::vector<H*> HandlersOn(const GameObject& object) {
    std::vector<H*> out;
    for (const auto& c : object.Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled())
            out.push_back(h);
    return out;
}

// The first object from `start` up the parents with an enabled H, or nullptr.
template <class H>
GameObject* FindHandler(GameObject* start) {
    for (Transform* t = start ? &start->GetTransform() : nullptr; t; t = t->Parent())
        if (!HandlersOn<H>(t->GetGameObject()).empty())
            return &t->GetGameObject();
    return nullptr;
}

}  // namespace Platform::UI
