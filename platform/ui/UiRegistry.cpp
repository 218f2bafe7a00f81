/*
 * Keeps the canvases and graphics of one engine and flattens them into a list for hit testing, in
 * the reverse of drawing order. A change to either list only raises version_. TapOrder compares
 * that with built_, rebuilds the list when they differ, and then refreshes the rectangles if the
 * layout generation has moved.
 */
#include "platform/ui/UiRegistry.h"

#include <algorithm>
#include <tuple>

#include "platform/engine/EngineLocal.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace Platform::UI {

UiRegistry& UiRegistry::Current() {
    return EngineLocal<UiRegistry>();
}

void UiRegistry::Add(Graphic& g) {
    // The flag makes a repeated Add harmless, and Collect reads it to pass over graphics that are
    // not registered.
    if (!g.registered_) {
        g.registered_ = true;
        graphics_.push_back(&g);
        ++version_;
    }
}

void UiRegistry::Remove(Graphic& g) {
    if (g.registered_) {
        g.registered_ = false;
        std::erase(graphics_, &g);
        ++version_;
    }
}

void UiRegistry::Add(Canvas& c) {
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) {
        canvases_.push_back(&c);
        ++version_;
    }
}

void UiRegistry::Remove(Canvas& c) {
    if (std::erase(canvases_, &c) > 0)
        ++version_;
}

// Pre-order (parents before children, earlier siblings first) is drawing order; a child object with a
// canvas of its own starts another canvas and is left to it.
void UiRegistry::Collect(const Transform& t, bool isRoot, std::vector<Graphic*>& out) {
    const GameObject& go = t.GetGameObject();
    // The root skips this test, because its own canvas would otherwise end the walk at once.
    if (!isRoot)
        if (const Canvas* c = go.GetComponent<Canvas>(); c && c->IsActiveAndEnabled())
            return;
    for (Graphic* g : go.GetComponents<Graphic>())
        if (g->registered_)
            out.push_back(g);
    for (const Transform* child : t.Children())
        Collect(*child, false, out);
}

const std::vector<TapEntry>& UiRegistry::TapOrder() {
    if (built_ != version_)
        Rebuild();
    if (const std::uint64_t generation = LayoutGeneration(); rectsAt_ != generation) {
        for (TapEntry& e : order_) {
            const RectTransform* rt = e.graphic->rectTransform();
            // Without a rectangle a graphic covers nothing.
            e.rect = rt ? rt->ScreenRect() : Rect{};
        }
        rectsAt_ = generation;
    }
    return order_;
}

void UiRegistry::Rebuild() {
    // Sorting a copy leaves canvases_ in the order of registration.
    std::vector<Canvas*> canvases = canvases_;
    // Topmost first: overlays, then the higher sort order, then the later canvas.
    auto key = [](const Canvas* c) {
        // Tuples compare from left to right, so an overlay with sorting order 0 still comes before
        // a non-overlay with order 100.
        return std::make_tuple(c->renderMode() == RenderMode::ScreenSpaceOverlay, c->sortingOrder(),
                               c->GetGameObject().Serial());
    };
    std::sort(canvases.begin(), canvases.end(), [&](Canvas* a, Canvas* b) { return key(a) > key(b); });
    order_.clear();
    std::vector<Graphic*> drawn;
    for (const Canvas* c : canvases) {
        drawn.clear();
        Collect(c->GetTransform(), true, drawn);
        // Walking backwards turns drawing order into tap order: a parent P with children A and B
        // is drawn P, A, B and listed B, A, P.
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
            order_.push_back({*it, Rect{}});
    }
    built_ = version_;
    // The new entries hold empty rectangles, so this reset lets TapOrder fill them even when the
    // layout itself has not moved.
    rectsAt_ = 0;
}

}  // namespace Platform::UI
