#include "platform/ui/UiRegistry.h"

#include <algorithm>
#include <tuple>

#include "platform/engine/EngineLocal.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace Platform::UI {
namespace {

template <class T>
void AddOnce(std::vector<T*>& list, T& item, std::uint64_t& version) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) {
        list.push_back(&item);
        ++version;
    }
}

template <class T>
void RemoveIf(std::vector<T*>& list, T& item, std::uint64_t& version) {
    if (std::erase(list, &item) > 0)
        ++version;
}

// The object whose rectangle a scroll list clips its content to.
const GameObject* ViewportOf(const ScrollRect& s) {
    const RectTransform* view = s.viewport.Get();
    return view ? &view->GetGameObject() : &s.GetGameObject();
}

// Where a canvas is drawn among the others (see DrawOrder); lower is drawn first.
auto DrawKey(const Canvas& c) {
    int place = 2;  // overlay
    int depth = 0;
    std::uint64_t camera = 0;
    if (c.renderMode() == RenderMode::ScreenSpaceCamera) {
        const Camera* cam = c.worldCamera();
        const bool draws = cam && cam->IsActiveAndEnabled();
        place = draws ? 0 : 1;
        if (draws) {
            depth = cam->depth;
            camera = cam->GetGameObject().Serial();
        }
    }
    return std::make_tuple(place, depth, camera, c.sortingOrder(), c.GetGameObject().Serial());
}

}  // namespace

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
    AddOnce(canvases_, c, version_);
}
void UiRegistry::Remove(Canvas& c) {
    RemoveIf(canvases_, c, version_);
}
void UiRegistry::Add(Mask& m) {
    AddOnce(masks_, m, version_);
}
void UiRegistry::Remove(Mask& m) {
    RemoveIf(masks_, m, version_);
}
void UiRegistry::Add(ScrollRect& s) {
    AddOnce(scrolls_, s, version_);
}
void UiRegistry::Remove(ScrollRect& s) {
    RemoveIf(scrolls_, s, version_);
}
void UiRegistry::Add(CanvasGroup& g) {
    AddOnce(groups_, g, version_);
}
void UiRegistry::Remove(CanvasGroup& g) {
    RemoveIf(groups_, g, version_);
}

// Fields change neither the order nor the clips: the painter only asks which text a field shows.
void UiRegistry::Add(InputField& f) {
    if (std::find(fields_.begin(), fields_.end(), &f) == fields_.end())
        fields_.push_back(&f);
}
void UiRegistry::Remove(InputField& f) {
    std::erase(fields_, &f);
}

bool UiRegistry::AnyFieldFocused() const {
    return std::any_of(fields_.begin(), fields_.end(), [](const InputField* f) { return f->isFocused(); });
}

const std::vector<CanvasLayer>& UiRegistry::DrawOrder() {
    if (built_ != version_ || ViewportsMoved())
        Rebuild();
    if (const std::uint64_t generation = LayoutGeneration(); rectsAt_ != generation) {
        RefreshRects();
        rectsAt_ = generation;
    }
    RefreshGroups();
    SortCanvases();
    return layers_;
}

bool UiRegistry::ViewportsMoved() const {
    for (std::size_t i = 0; i < scrolls_.size(); ++i)
        if (i >= viewports_.size() || ViewportOf(*scrolls_[i]) != viewports_[i])
            return true;
    return false;
}

// The groups on the canvas's parents count too (a sub-canvas inside a faded panel fades with it).
int UiRegistry::GroupsAbove(const Transform& canvasRoot) {
    std::vector<const Transform*> chain;
    for (const Transform* t = canvasRoot.Parent(); t; t = t->Parent())
        chain.push_back(t);
    int node = -1;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        GroupNode next{{}, node};
        for (const CanvasGroup* g : (*it)->GetGameObject().GetComponents<CanvasGroup>())
            if (std::find(groups_.begin(), groups_.end(), g) != groups_.end())
                next.groups.push_back(g);
        if (!next.groups.empty()) {
            groupNodes_.push_back(std::move(next));
            node = static_cast<int>(groupNodes_.size()) - 1;
        }
    }
    return node;
}

// Pre-order (parents before children, earlier siblings first) is drawing order; a child object with a
// canvas of its own starts another canvas and is left to it. An inactive object has nothing enabled
// below it.
void UiRegistry::Collect(const Transform& t, bool isRoot, int clip, int group) {
    const GameObject& go = t.GetGameObject();
    if (!go.ActiveSelf())
        return;
    const Mask* mask = nullptr;
    GroupNode groups{{}, group};
    const std::size_t first = entries_.size();
    // One pass over the components; the casts that cannot match (no other canvas, no mask, no group
    // enabled anywhere) are not tried: this walk visits every widget.
    const bool otherCanvases = !isRoot && canvases_.size() > 1;
    for (const auto& owned : go.Components()) {
        Component* c = owned.get();
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            if (g->registered_)
                entries_.push_back({g, Rect{}, std::nullopt, 1.0f, true, nullptr, clip, group});
            continue;
        }
        if (otherCanvases)
            if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && canvas->IsActiveAndEnabled()) {
                entries_.resize(first);
                return;
            }
        if (!masks_.empty() && !mask)
            if (auto* m = dynamic_cast<Mask*>(c))
                mask = std::find(masks_.begin(), masks_.end(), m) != masks_.end() ? m : nullptr;
        if (!groups_.empty())
            if (auto* cg = dynamic_cast<CanvasGroup*>(c);
                cg && std::find(groups_.begin(), groups_.end(), cg) != groups_.end())
                groups.groups.push_back(cg);
    }
    if (!groups.groups.empty()) {
        groupNodes_.push_back(std::move(groups));
        group = static_cast<int>(groupNodes_.size()) - 1;
    }
    for (std::size_t i = first; i < entries_.size(); ++i) {
        entries_[i].groupNode = group;
        entries_[i].mask = mask;
    }
    // What lies below a mask or a scroll list's viewport is clipped to its rectangle.
    const RectTransform* rt = go.GetComponent<RectTransform>();
    if (rt && (mask || std::find(viewports_.begin(), viewports_.end(), &go) != viewports_.end())) {
        clipNodes_.push_back({rt, clip, Rect{}});
        clip = static_cast<int>(clipNodes_.size()) - 1;
    }
    for (const Transform* child : t.Children())
        Collect(*child, false, clip, group);
}

void UiRegistry::Rebuild() {
    entries_.clear();
    layers_.clear();
    clipNodes_.clear();
    groupNodes_.clear();
    viewports_.clear();
    for (const ScrollRect* s : scrolls_)
        viewports_.push_back(ViewportOf(*s));
    std::vector<std::pair<Canvas*, std::size_t>> starts;
    for (Canvas* c : canvases_) {
        starts.emplace_back(c, entries_.size());
        Collect(c->GetTransform(), true, -1, GroupsAbove(c->GetTransform()));
    }
    // The spans are taken once every entry is in place.
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1].second : entries_.size();
        layers_.push_back({starts[i].first, std::span<const UiEntry>(entries_.data() + starts[i].second,
                                                                     end - starts[i].second)});
    }
    built_ = version_;
    rectsAt_ = 0;
    // Group values of the new nodes are not known yet: written on this read.
    for (GroupNode& n : groupNodes_)
        n.alpha = -1.0f;
}

void UiRegistry::RefreshRects() {
    // Parents come before their children, so a parent's clip is ready when its child's is made.
    for (ClipNode& n : clipNodes_) {
        const Rect own = n.rect->ScreenRect();
        n.clip = n.parent < 0 ? own : Intersect(clipNodes_[static_cast<std::size_t>(n.parent)].clip, own);
    }
    for (UiEntry& e : entries_) {
        const RectTransform* rt = e.graphic->rectTransform();
        // Without a rectangle a graphic covers nothing.
        e.rect = rt ? rt->ScreenRect() : Rect{};
        e.clip = e.clipNode < 0 ? std::nullopt
                                : std::optional<Rect>(clipNodes_[static_cast<std::size_t>(e.clipNode)].clip);
    }
}

void UiRegistry::RefreshGroups() {
    bool changed = false;
    for (GroupNode& n : groupNodes_) {
        const GroupNode* parent = n.parent < 0 ? nullptr : &groupNodes_[static_cast<std::size_t>(n.parent)];
        float alpha = parent ? parent->alpha : 1.0f;
        bool blocks = parent ? parent->blocks : true;
        // Several groups on one object act as if the later ones sat above the earlier ones, as
        // CanvasGroup's own walk up the parents reads them.
        for (auto it = n.groups.rbegin(); it != n.groups.rend(); ++it) {
            const CanvasGroup& g = **it;
            alpha = (g.ignoreParentGroups ? 1.0f : alpha) * g.alpha;
            blocks = (g.ignoreParentGroups || blocks) && g.blocksRaycasts;
        }
        if (alpha != n.alpha || blocks != n.blocks) {
            n.alpha = alpha;
            n.blocks = blocks;
            changed = true;
        }
    }
    if (!changed)
        return;
    for (UiEntry& e : entries_) {
        const GroupNode* n = e.groupNode < 0 ? nullptr : &groupNodes_[static_cast<std::size_t>(e.groupNode)];
        e.alpha = n ? n->alpha : 1.0f;
        e.blocksRaycasts = n ? n->blocks : true;
    }
}

void UiRegistry::SortCanvases() {
    auto below = [](const CanvasLayer& a, const CanvasLayer& b) {
        return DrawKey(*a.canvas) < DrawKey(*b.canvas);
    };
    if (!std::is_sorted(layers_.begin(), layers_.end(), below))
        std::sort(layers_.begin(), layers_.end(), below);
}

}  // namespace Platform::UI
