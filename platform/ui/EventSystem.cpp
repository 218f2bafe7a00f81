/*
 * Turns the frame's touches or mouse state into hover, press, drag and click calls on UI objects.
 * Process runs at each pointer step of the engine while the system is enabled, and keeps one
 * Pointer record per finger, plus one for the mouse. For each pointer, Move comes first: it finds
 * the topmost graphic under the position and updates the hover, and Press and Release then rely on
 * that result. Press fixes which objects get the rest of the gesture, Drag and Release deliver to
 * them, and Release clears them again.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRegistry.h"

namespace Platform::UI {
namespace {

// Held per engine through a Ref, so current() gives null when no system is registered.
struct Current {
    Ref<EventSystem> system;
};

// Calls every enabled H of `object`; a handler that throws is logged and the others still run.
template <class H, class F>
void Send(GameObject* object, const char* what, F&& call) {
    if (!object)
        return;
    for (H* h : HandlersOn<H>(*object)) {
        try {
            call(*h);
        } catch (const std::exception& e) {
            // Handler interfaces are separate from Component, so a cross-cast is needed to get the
            // type and object name for the log.
            auto* c = dynamic_cast<Component*>(h);
            Log::Error("{} on '{}': exception in {}: {}", c->TypeName(), c->Name(), what, e.what());
        } catch (...) {
            auto* c = dynamic_cast<Component*>(h);
            Log::Error("{} on '{}': exception in {}", c->TypeName(), c->Name(), what);
        }
    }
}

std::vector<Ref<GameObject>> ChainOf(GameObject* object) {
    // Refs rather than plain pointers, because a handler called during the walk, or in a later
    // frame, may destroy objects in the chain.
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
        chain.emplace_back(&t->GetGameObject());
    return chain;
}

bool InChain(const std::vector<Ref<GameObject>>& chain, GameObject* object) {
    return std::any_of(chain.begin(), chain.end(),
                       [&](const Ref<GameObject>& r) { return r.Get() == object; });
}

}  // namespace

EventSystem* EventSystem::current() {
    return EngineLocal<Current>().system.Get();
}

void EventSystem::OnEnable() {
    EngineLocal<Current>().system = this;
    // Presses and hovers left from before the disable are dropped here, so an old press cannot end
    // as a click after the system returns.
    if (std::exchange(stalePointers_, false))
        pointers_.clear();
    frame_ = Engine::Current().OnPointerEvents().Subscribe([this] { Process(); });
}

void EventSystem::OnDisable() {
    frame_.Reset();
    // Another system may have been enabled since and taken the place; it must keep it.
    if (EngineLocal<Current>().system.Get() == this)
        EngineLocal<Current>().system.Reset();
    // Not cleared here: a handler running inside Process may have disabled this system.
    stalePointers_ = true;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = selected_.Get();
    if (old == object)
        return;
    // Stored before the callbacks, so OnDeselect and OnSelect already see the new selection, and
    // selecting the same object again from there returns early.
    selected_ = object;
    if (old)
        for (Selectable* s : old->GetComponents<Selectable>())
            s->OnDeselect();
    if (object)
        for (Selectable* s : object->GetComponents<Selectable>())
            s->OnSelect();
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 point) const {
    return Hits(point, false);
}

RaycastResult EventSystem::Raycast(glm::vec2 point) const {
    std::vector<RaycastResult> hits = Hits(point, true);
    return hits.empty() ? RaycastResult{} : hits.front();
}

std::vector<RaycastResult> EventSystem::Hits(glm::vec2 point, bool firstOnly) {
    std::vector<RaycastResult> hits;
    // The drawing order backwards: the topmost canvas first, and in it the graphic drawn last. The
    // rectangle first: this runs every frame for the hover, over every graphic when the pointer is over
    // nothing.
    const std::vector<CanvasLayer>& layers = UiRegistry::Current().DrawOrder();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        for (auto e = layer->graphics.rbegin(); e != layer->graphics.rend(); ++e) {
            // The point must lie in the clip as well, so the part of a graphic that is cut away
            // takes no taps.
            if (!Contains(e->rect, point) || (e->clip && !Contains(*e->clip, point)))
                continue;
            Graphic* g = e->graphic;
            if (!g->raycastTarget || !e->blocksRaycasts)
                continue;
            // The fourth value is the hit's place in the list, 0 for the topmost.
            hits.push_back({&g->GetGameObject(), g, layer->canvas->sortingOrder(),
                            static_cast<int>(hits.size()), point});
            if (firstOnly)
                return hits;
        }
    }
    return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.pointerEnter;
}

void EventSystem::Process() {
    const auto& touches = Input::touches();
    if (!touches.empty()) {
        // Touches take over from the mouse: what it hovered is left first.
        if (auto mouse = pointers_.find(kMousePointerId); mouse != pointers_.end()) {
            // False means no click: a mouse press interrupted by a touch gets its OnPointerUp, and
            // OnEndDrag if it was dragging, but triggers nothing.
            Release(mouse->second, false);
            Hover(mouse->second, nullptr);
            pointers_.erase(mouse);
        }
        for (const Touch& t : touches) {
            // A handler may have disabled this system (its memory lasts until the end of the frame).
            if (!IsActiveAndEnabled())
                return;
            Pointer& p = pointers_[t.fingerId];
            p.data.pointerId = t.fingerId;
            Move(p, t.position);
            switch (t.phase) {
                case TouchPhase::Began:
                    Press(p);
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    Drag(p);
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Canceled:
                    // The last movement is delivered before the release, so a drag ends where the
                    // finger left the screen.
                    Drag(p);
                    Release(p, t.phase == TouchPhase::Ended);
                    // A lifted finger no longer hovers, so its exits are sent before the record is
                    // erased. A mouse record stays between frames instead.
                    Hover(p, nullptr);
                    pointers_.erase(t.fingerId);
                    break;
            }
        }
        return;
    }
    Pointer& mouse = pointers_[kMousePointerId];
    mouse.data.pointerId = kMousePointerId;
    Move(mouse, Input::mousePosition());
    // Down, drag and up are tested in this order, so a press and release within one frame still
    // make a click.
    if (Input::GetMouseButtonDown(0))
        Press(mouse);
    if (mouse.pressed)
        Drag(mouse);
    if (Input::GetMouseButtonUp(0))
        Release(mouse, true);
}

void EventSystem::Move(Pointer& p, glm::vec2 position) {
    PointerEventData& d = p.data;
    // A pointer seen for the first time has no earlier position, so its delta is zero rather than
    // a jump from the origin.
    d.delta = p.seen ? position - d.position : glm::vec2(0.0f);
    d.position = position;
    p.seen = true;
    d.pointerCurrentRaycast = Raycast(position);
    Hover(p, d.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::Hover(Pointer& p, GameObject* over) {
    PointerEventData& d = p.data;
    // The front of the chain is the object directly under the pointer, so comparing it alone tells
    // whether the hover changed.
    if (p.hovered.empty() ? over == nullptr : p.hovered.front().Get() == over)
        return;
    std::vector<Ref<GameObject>> next = ChainOf(over);
    // Leaving first, deepest object first, then entering, deepest first.
    const std::vector<Ref<GameObject>> previous = std::exchange(p.hovered, next);
    d.pointerEnter = over;
    // Ancestors common to both chains are skipped: moving from one button to its sibling in a
    // panel sends exit to the first and enter to the second, and nothing to the panel. Both loops
    // walk local copies, so a change of p.hovered does not disturb them.
    for (const Ref<GameObject>& r : previous)
        if (GameObject* go = r.Get(); go && !InChain(next, go))
            Send<IPointerExitHandler>(go, "OnPointerExit", [&](auto& h) { h.OnPointerExit(d); });
    for (const Ref<GameObject>& r : next)
        if (GameObject* go = r.Get(); go && !InChain(previous, go))
            Send<IPointerEnterHandler>(go, "OnPointerEnter", [&](auto& h) { h.OnPointerEnter(d); });
}

void EventSystem::Press(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
    p.pressed = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.eligibleForClick = true;
    d.dragging = false;

    // A press away from the selected object deselects it; a selectable selects itself on its press.
    GameObject* selectable = FindHandler<Selectable>(over);
    if (selectable != selected_.Get())
        SetSelectedGameObject(nullptr);

    GameObject* downHandler = FindHandler<IPointerDownHandler>(over);
    p.clickHandler = FindHandler<IPointerClickHandler>(over);
    // The click handler stands in when nothing handles the press itself, because Release sends a
    // click only if pointerPress is set.
    d.pointerPress = downHandler ? downHandler : p.clickHandler.Get();
    d.pointerDrag = FindHandler<IDragHandler>(over);
    // Sent last, so the handler sees the press, click and drag fields already filled in.
    Send<IPointerDownHandler>(downHandler, "OnPointerDown", [&](auto& h) { h.OnPointerDown(d); });
}

void EventSystem::Drag(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* dragObject = d.pointerDrag.Get();
    if (!p.pressed || !dragObject)
        return;
    if (!d.dragging) {
        const glm::vec2 moved = d.position - d.pressPosition;
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Measured from the press position, so slow movement adds up over frames. Both sides are
        // squared: with a threshold of 10, a move of (6, 7) gives 85 and waits, while (6, 8) gives
        // 100 and starts the drag.
        if (glm::dot(moved, moved) < threshold * threshold)
            return;
        d.dragging = true;
        Send<IBeginDragHandler>(dragObject, "OnBeginDrag", [&](auto& h) { h.OnBeginDrag(d); });
        // A drag taken by something else (the list under a button) ends the press without a click.
        if (GameObject* press = d.pointerPress.Get(); press && press != dragObject) {
            Send<IPointerUpHandler>(press, "OnPointerUp", [&](auto& h) { h.OnPointerUp(d); });
            // Without this, Release would send the same object a second OnPointerUp.
            d.pointerPress.Reset();
            d.eligibleForClick = false;
        }
    } else if (d.delta == glm::vec2(0.0f)) {
        // A drag under way sends nothing while the pointer rests.
        return;
    }
    // The frame that starts a drag gets OnDrag right after OnBeginDrag. The target is read again
    // because the handlers above may have destroyed or replaced it.
    Send<IDragHandler>(d.pointerDrag.Get(), "OnDrag", [&](auto& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& p, bool click) {
    PointerEventData& d = p.data;
    // Callers need not check for a press: the switch from mouse to touch calls this whether or not
    // the button is held.
    if (!p.pressed)
        return;
    p.pressed = false;
    GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
    if (GameObject* press = d.pointerPress.Get()) {
        Send<IPointerUpHandler>(press, "OnPointerUp", [&](auto& h) { h.OnPointerUp(d); });
        GameObject* handler = p.clickHandler.Get();
        // The release may land on a different graphic than the press, as long as both lead to the
        // same click handler. The handler was read after OnPointerUp, so one destroyed there gets
        // no click.
        if (click && d.eligibleForClick && handler && handler == FindHandler<IPointerClickHandler>(over))
            Send<IPointerClickHandler>(handler, "OnPointerClick", [&](auto& h) { h.OnPointerClick(d); });
    }
    if (d.dragging)
        Send<IEndDragHandler>(d.pointerDrag.Get(), "OnEndDrag", [&](auto& h) { h.OnEndDrag(d); });
    // Cleared only after the calls above, so OnPointerUp, OnPointerClick and OnEndDrag can still
    // read whether this was a drag.
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.pointerDrag.Reset();
    p.clickHandler.Reset();
}

}  // namespace Platform::UI
