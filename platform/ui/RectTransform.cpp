#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRegistry.h"

namespace Platform::UI {
namespace {

// Counters for the process: they only grow, so a cache made under another engine is never taken for
// current. Main thread only, like everything in the UI.
std::uint64_t g_changes = 1;     // any rectangle changed
// Starts above the 0 in a new object's stamp_, so a cache that was never filled cannot match.
std::uint64_t g_everything = 1;  // every cached rectangle is stale (screen size, scale, camera)
glm::ivec2 g_screen{0, 0};

// The screen size is polled here, on each read, so a resize needs no notification: the first read
// after it outdates every cache.
std::uint64_t EverythingGeneration() {
    const glm::ivec2 screen = Camera::ScreenSize();
    if (screen != g_screen) {
        g_screen = screen;
        ++g_everything;
        ++g_changes;
    }
    return g_everything;
}

}  // namespace

// A rectangle with zero or negative width or height contains no point.
bool Contains(const Rect& r, glm::vec2 p) {
    return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    if (!(x1 > x0) || !(y1 > y0))
        return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

void MarkLayoutChanged() {
    // No stale_ flag is touched; each cache is found outdated when its stamp_ no longer equals
    // this counter.
    ++g_everything;
    ++g_changes;
}

std::uint64_t LayoutGeneration() {
    // Called for its side effect: a resize must be counted before g_changes is returned.
    EverythingGeneration();
    return g_changes;
}

RectTransform& RectTransform::Create(std::string name, RectTransform* parent) {
    GameObject& go = parent ? GameObject::Create(std::move(name), parent->GetTransform())
                            : GameObject::Create(std::move(name));
    return go.AddComponent<RectTransform>();
}

RectTransform& RectTransform::Of(GameObject& object) {
    if (auto* rt = object.GetComponent<RectTransform>())
        return *rt;
    return object.AddComponent<RectTransform>();
}

glm::vec2 RectTransform::localScale() const {
    const glm::vec3 s = GetTransform().LocalScale();
    return {s.x, s.y};
}

void RectTransform::Changed() {
    ++g_changes;
    MarkSubtreeStale();
}

void RectTransform::MarkSubtreeStale() {
    // A stale rectangle has only stale rectangles below it (a child is resolved through its parent),
    // so the walk stops at the first one: moving one button every frame costs its own subtree only.
    if (stale_)
        return;
    stale_ = true;
    // The walk ends at a child without a RectTransform. Rectangles below such an object do not
    // depend on this one, as ParentRect gives them nullptr.
    for (const Transform* child : GetTransform().Children())
        if (RectTransform* rt = child->GetGameObject().GetComponent<RectTransform>())
            rt->MarkSubtreeStale();
}

void RectTransform::SetAnchorMin(glm::vec2 v) {
    if (v != anchorMin_) {
        anchorMin_ = v;
        Changed();
    }
}
void RectTransform::SetAnchorMax(glm::vec2 v) {
    if (v != anchorMax_) {
        anchorMax_ = v;
        Changed();
    }
}
void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
    if (min != anchorMin_ || max != anchorMax_) {
        anchorMin_ = min;
        anchorMax_ = max;
        Changed();
    }
}
void RectTransform::SetPivot(glm::vec2 v) {
    if (v != pivot_) {
        pivot_ = v;
        Changed();
    }
}
void RectTransform::SetAnchoredPosition(glm::vec2 v) {
    if (v != anchoredPosition_) {
        anchoredPosition_ = v;
        Changed();
    }
}
void RectTransform::SetSizeDelta(glm::vec2 v) {
    if (v != sizeDelta_) {
        sizeDelta_ = v;
        Changed();
    }
}
void RectTransform::SetLocalScale(glm::vec2 v) {
    Transform& t = GetTransform();
    if (v == localScale())
        return;
    t.SetLocalScale({v.x, v.y, t.LocalScale().z});
    Changed();
}
void RectTransform::Stretch() {
    // Written directly rather than through the setters, so the subtree is marked once for all four
    // values. Pivot and scale stay as they are.
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    anchoredPosition_ = {0, 0};
    sizeDelta_ = {0, 0};
    Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = static_cast<int>(axis);
    float parentSize = 0.0f;
    if (const RectTransform* parent = ParentRect()) {
        const Rect r = parent->rect();
        parentSize = axis == Axis::Horizontal ? r.width : r.height;
    }
    glm::vec2 next = sizeDelta_;
    // Inverts the size formula in Resolve: in a parent 400 wide with anchors 0.25 and 0.75, a size
    // of 150 needs a sizeDelta of 150 - 200 = -50.
    next[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
    SetSizeDelta(next);
}

bool RectTransform::SetParent(RectTransform* parent) {
    const bool done = GetTransform().SetParent(parent ? &parent->GetTransform() : nullptr, false);
    // Done even if the move was refused, which costs at most a needless recompute.
    Changed();
    UiRegistry::Current().MarkOrderChanged();
    return done;
}

void RectTransform::SetSiblingIndex(std::size_t index) {
    // Sibling order does not enter into any rectangle's geometry, so the caches stay valid and
    // only the registry is told.
    GetTransform().SetSiblingIndex(index);
    UiRegistry::Current().MarkOrderChanged();
}

void RectTransform::SetAsLastSibling() {
    GetTransform().SetAsLastSibling();
    UiRegistry::Current().MarkOrderChanged();
}

RectTransform* RectTransform::ParentRect() const {
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::GetCanvas() const {
    return GetComponentInParent<Canvas>();
}

const RectTransform::Resolved& RectTransform::Resolve() const {
    const std::uint64_t generation = EverythingGeneration();
    const Transform* parentTransform = GetTransform().Parent();
    // All three must hold: no change here or above, no global invalidation, and the same parent,
    // which also catches a move made directly on the Transform. The returned reference points into
    // this object's cache and is overwritten by its next recompute.
    if (!stale_ && stamp_ == generation && cachedParent_ == parentTransform)
        return cache_;
    stale_ = false;

    // The box this rectangle is anchored in: in pixels, its size in the parent's units, and the
    // parent's pixels per unit.
    Rect box;
    glm::vec2 boxSizeUnits, boxUnits{1.0f};
    const Canvas* canvas = GetComponent<Canvas>();
    const RectTransform* parent = ParentRect();
    // A canvas below another canvas is not a root and is laid out by its anchors like any other
    // rectangle.
    if (canvas && (!parent || !parent->GetCanvas())) {
        // A root canvas: the anchors play no part; it is its area, in canvas units.
        const Rect area = canvas->PixelRect();
        const float scale = canvas->scaleFactor();
        cache_.screen = area;
        cache_.unitsToPixels = glm::vec2(scale) * localScale();
        // Divided by the canvas scale alone: an area of 1920 by 1080 at scale 2 is 960 by 540
        // units, whatever the local scale.
        cache_.sizeUnits = glm::vec2(area.width, area.height) / scale;
        cache_.pivotPoint = {area.x + area.width * pivot_.x, area.y + area.height * pivot_.y};
        stamp_ = generation;
        cachedParent_ = parentTransform;
        return cache_;
    }
    if (parent) {
        // Recursion brings the parent up to date first, which keeps the rule MarkSubtreeStale
        // relies on: no fresh rectangle below a stale parent.
        const Resolved& p = parent->Resolve();
        box = p.screen;
        boxSizeUnits = p.sizeUnits;
        boxUnits = p.unitsToPixels;
    } else {
        const glm::ivec2 s = Camera::ScreenSize();
        box = {0, 0, static_cast<float>(s.x), static_cast<float>(s.y)};
        boxSizeUnits = {box.width, box.height};
    }

    const glm::vec2 boxMin{box.x, box.y}, boxSize{box.width, box.height};
    const glm::vec2 anchorLo = boxMin + anchorMin_ * boxSize;
    const glm::vec2 anchorHi = boxMin + anchorMax_ * boxSize;
    const glm::vec2 units = boxUnits * localScale();
    const glm::vec2 sizeUnits = boxSizeUnits * (anchorMax_ - anchorMin_) + sizeDelta_;
    const glm::vec2 sizePixels = sizeUnits * units;
    // The offset uses the parent's units, without the own scale, so scaling leaves the pivot in
    // place. In a box 800 pixels wide at 2 pixels per unit, with anchors and pivot 0.5, offset 10
    // and width 100, the pivot lands at 400 + 20 = 420 and the left edge at 420 - 100 = 320.
    const glm::vec2 pivotPoint = anchorLo + (anchorHi - anchorLo) * pivot_ + anchoredPosition_ * boxUnits;
    const glm::vec2 lo = pivotPoint - sizePixels * pivot_;
    cache_.screen = {lo.x, lo.y, sizePixels.x, sizePixels.y};
    cache_.unitsToPixels = units;
    cache_.sizeUnits = sizeUnits;
    cache_.pivotPoint = pivotPoint;
    stamp_ = generation;
    cachedParent_ = parentTransform;
    return cache_;
}

Rect RectTransform::ScreenRect() const {
    return Resolve().screen;
}

glm::vec2 RectTransform::UnitsToPixels() const {
    return Resolve().unitsToPixels;
}

Rect RectTransform::rect() const {
    const glm::vec2 size = Resolve().sizeUnits;
    // The own scale is left out: a size of 100 by 40 with a centred pivot is (-50, -20, 100, 40)
    // at any scale.
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
    const Resolved& r = Resolve();
    const glm::vec2 d = screenPoint - r.pivotPoint;
    // A rectangle scaled to nothing has no inside: every point maps to its pivot.
    return {r.unitsToPixels.x != 0.0f ? d.x / r.unitsToPixels.x : 0.0f,
            r.unitsToPixels.y != 0.0f ? d.y / r.unitsToPixels.y : 0.0f};
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 localPoint) const {
    const Resolved& r = Resolve();
    // Undoes ScreenToLocal, except on an axis scaled to 0, where every local point lands on the
    // pivot.
    return r.pivotPoint + localPoint * r.unitsToPixels;
}

void RectTransform::SetScreenPosition(glm::vec2 screenPoint) {
    if (!std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y))
        return;
    const glm::vec2 now = LocalToScreen({0, 0});
    // Anchored positions are in the parent's units.
    const RectTransform* parent = ParentRect();
    const glm::vec2 units = parent ? parent->UnitsToPixels() : glm::vec2(1.0f);
    glm::vec2 move = screenPoint - now;
    move.x = units.x != 0.0f ? move.x / units.x : 0.0f;
    move.y = units.y != 0.0f ? move.y / units.y : 0.0f;
    SetAnchoredPosition(anchoredPosition() + move);
}

}  // namespace Platform::UI
