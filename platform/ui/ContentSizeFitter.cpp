/*
 * Resizes fitted objects to their content and runs the pending layout work of each layout step.
 * Enabled groups and fitters sit in the LayoutQueue, which subscribes to the engine's layout step
 * when it first gets something to do. Run then gathers the marked rectangles and the outermost
 * layout root of each changed group, and Rebuild walks down from each of them twice, first for
 * sizes, then for positions. The queue keeps references rather than owning anything, so entries
 * whose object is gone are passed over.
 */
#include "platform/ui/ContentSizeFitter.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutQueue.h"
#include "platform/ui/RectTransform.h"

namespace Platform::UI {
namespace {

// A disabled group or fitter does not count, so it also ends the climb in LayoutRoot.
bool Lays(const GameObject& go) {
    const auto* g = go.GetComponent<LayoutGroup>();
    const auto* f = go.GetComponent<ContentSizeFitter>();
    return (g && g->IsActiveAndEnabled()) || (f && f->IsActiveAndEnabled());
}

// Sizes from the leaves up: a group's preferred size needs its children's.
void FitUp(RectTransform& rt) {
    // An inactive child, or one without a RectTransform, is left out together with everything
    // below it.
    for (Transform* t : rt.GetTransform().Children())
        if (auto* child = t->GetGameObject().GetComponent<RectTransform>();
            child && t->GetGameObject().ActiveSelf())
            FitUp(*child);
    // The fitter goes before the group on the same object, so the group arranges its children
    // inside the size just fitted.
    if (auto* f = rt.GetComponent<ContentSizeFitter>(); f && f->IsActiveAndEnabled())
        f->SetLayout();
    if (auto* g = rt.GetComponent<LayoutGroup>(); g && g->IsActiveAndEnabled())
        g->SetLayout();
}

// Positions from the root down: a parent may have resized a child that lays out its own children.
void PlaceDown(RectTransform& rt) {
    if (auto* g = rt.GetComponent<LayoutGroup>(); g && g->IsActiveAndEnabled())
        g->SetLayout();
    for (Transform* t : rt.GetTransform().Children())
        if (auto* child = t->GetGameObject().GetComponent<RectTransform>();
            child && t->GetGameObject().ActiveSelf())
            PlaceDown(*child);
}

// The outermost object above rt, itself included, that lays out or is fitted: a change below shows
// in every size on the way up.
RectTransform& LayoutRoot(RectTransform& rt) {
    // The climb stops at the first parent that does no layout. With group A over plain B over
    // group C, a change in C gives C itself, not A.
    RectTransform* root = &rt;
    for (RectTransform* p = rt.ParentRect(); p && Lays(p->GetGameObject()); p = p->ParentRect())
        root = p;
    return *root;
}

}  // namespace

void ContentSizeFitter::SetLayout() {
    RectTransform& rt = RectTransform::Of(GetGameObject());
    const FitMode modes[2] = {horizontalFit, verticalFit};
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained)
            continue;
        // Measured inside the loop, after the horizontal size is set, so a height that depends on
        // the width is taken at the new width.
        const glm::vec2 size = modes[axis] == FitMode::MinSize ? MinSizeOf(rt) : PreferredSizeOf(rt);
        rt.SetSizeWithCurrentAnchors(static_cast<Axis>(axis), size[axis]);
    }
}

void ContentSizeFitter::OnEnable() {
    LayoutQueue::Current().Add(*this);
}

void ContentSizeFitter::OnDisable() {
    LayoutQueue::Current().Remove(*this);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    Rebuild(root);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rt) {
    LayoutQueue::Current().Mark(rt);
}

void LayoutRebuilder::Rebuild(RectTransform& rt) {
    FitUp(rt);
    PlaceDown(rt);
    for (LayoutGroup* g : rt.GetComponentsInChildren<LayoutGroup>()) {
        g->dirty_ = false;
        // Taken after both passes, so that the next Run compares against the finished layout and
        // does not take this rebuild's own effects for a change.
        g->signature_ = g->Signature();
    }
}

LayoutQueue& LayoutQueue::Current() {
    return EngineLocal<LayoutQueue>();
}

void LayoutQueue::Listen() {
    // One subscription serves the whole queue, however often something is added or marked.
    if (!step_.Active())
        step_ = Engine::Current().OnLayout().Subscribe([this] { Run(); });
}

void LayoutQueue::Add(LayoutGroup& g) {
    groups_.emplace_back(&g);
    Listen();
}
void LayoutQueue::Remove(LayoutGroup& g) {
    // Entries whose group no longer exists are swept out on the same pass.
    std::erase_if(groups_, [&](const Ref<LayoutGroup>& r) { return r.Get() == &g || !r; });
}
void LayoutQueue::Add(ContentSizeFitter& f) {
    fitters_.emplace_back(&f);
    Listen();
}
void LayoutQueue::Remove(ContentSizeFitter& f) {
    std::erase_if(fitters_, [&](const Ref<ContentSizeFitter>& r) { return r.Get() == &f || !r; });
}
void LayoutQueue::Mark(RectTransform& rt) {
    marked_.emplace_back(&rt);
    Listen();
}

void LayoutQueue::Run() {
    // The list is emptied before any layout runs, so a mark made during this pass goes into the
    // new list and waits for the next one.
    std::vector<Ref<RectTransform>> roots = std::exchange(marked_, {});
    for (const Ref<LayoutGroup>& r : groups_)
        if (LayoutGroup* g = r.Get(); g && (g->dirty_ || g->Signature() != g->signature_))
            roots.emplace_back(&LayoutRoot(RectTransform::Of(g->GetGameObject())));
    for (const Ref<ContentSizeFitter>& r : fitters_)
        if (ContentSizeFitter* f = r.Get(); f && !f->GetComponent<LayoutGroup>())
            f->SetLayout();  // a lone fitter costs a lookup or two; a fitted group goes with its group
    for (const Ref<RectTransform>& r : roots)
        if (RectTransform* rt = r.Get())
            LayoutRebuilder::Rebuild(*rt);
}

}  // namespace Platform::UI
