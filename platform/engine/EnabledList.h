#pragma once
// The enabled components of one type in the current engine, for a drawer that would otherwise scan
// every object each frame. A component adds itself in OnEnable and removes itself in OnDisable:
//
//   void Ground::OnEnable() { EngineLocal<EnabledList<Ground>>().Add(*this); }
//   void Ground::OnDisable() { EngineLocal<EnabledList<Ground>>().Remove(*this); }
//
// Kept in creation order (the components' serials), whatever the order they were enabled in, so a
// drawer that sorts stably keeps ties in creation order as a scan would. Main thread only.
#include <algorithm>
#include <vector>

namespace Platform {

template <class T>
class EnabledList {
public:
    void Add(T& item) {
        auto at = std::lower_bound(items_.begin(), items_.end(), &item,
                                   [](const T* a, const T* b) { return a->Serial() < b->Serial(); });
        if (at == items_.end() || *at != &item)
            items_.insert(at, &item);
    }
    void Remove(T& item) { std::erase(items_, &item); }
    // Valid until one of them is enabled or disabled.
    const std::vector<T*>& Items() const { return items_; }

private:
    std::vector<T*> items_;
};

}  // namespace Platform
