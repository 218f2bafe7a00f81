#pragma once
// Inside the UI layer: the enabled layout groups and fitters of the current engine, re-laid at the
// engine's layout step when something they depend on changed.
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {

class ContentSizeFitter;
class LayoutGroup;
class RectTransform;

class LayoutQueue {
public:
    static LayoutQueue& Current();

    void Add(LayoutGroup& g);
    void Remove(LayoutGroup& g);
    void Add(ContentSizeFitter& f);
    void Remove(ContentSizeFitter& f);
    void Mark(RectTransform& rt);

private:
    void Run();
    void Listen();

    std::vector<Ref<LayoutGroup>> groups_;
    std::vector<Ref<ContentSizeFitter>> fitters_;
    std::vector<Ref<RectTransform>> marked_;
    Subscription step_;
};

}  // namespace Platform::UI
