#include "platform/engine/ComponentIndex.h"

#include <algorithm>
#include <tuple>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ObjectLifecycle.h"

namespace Platform {

void ComponentIndex::Add(Component& component) {
    const std::type_index type(typeid(component));
    auto [it, added] = bucketOf_.try_emplace(type, buckets_.size());
    if (added)
        buckets_.emplace_back();
    Bucket& bucket = buckets_[it->second];
    if (bucket.members.size() >= bucket.pruneAt) {
        Prune(bucket);
        bucket.pruneAt = std::max<std::size_t>(8, 2 * bucket.members.size());
    }
    bucket.members.emplace_back(&component);
}

void ComponentIndex::Prune(Bucket& bucket) {
    std::erase_if(bucket.members, [](const Ref<Component>& c) { return !c; });
}

std::vector<Component*> ComponentIndex::Find(std::type_index type, Matches matches,
                                             std::span<const std::uint64_t> sceneOrder, bool includeInactive,
                                             FindMode mode) {
    // Where a walk of every object would meet the component: scene, object, component on the object.
    // Objects and an object's components are both kept in creation order, which their serials follow.
    struct Found {
        std::size_t scene;
        std::uint64_t object;
        std::uint64_t component;
        Component* c;
        bool operator<(const Found& o) const {
            return std::tie(scene, object, component) < std::tie(o.scene, o.object, o.component);
        }
    };
    std::vector<Found> found;
    std::vector<Verdict>& verdicts = verdicts_[type];
    verdicts.resize(buckets_.size(), Verdict::Unknown);
    for (std::size_t b = 0; b < buckets_.size(); ++b) {
        if (verdicts[b] == Verdict::No)
            continue;
        Bucket& bucket = buckets_[b];
        Prune(bucket);
        if (bucket.members.empty())
            continue;
        if (verdicts[b] == Verdict::Unknown)
            verdicts[b] = matches(*bucket.members.front().Get()) ? Verdict::Yes : Verdict::No;
        if (verdicts[b] == Verdict::No)
            continue;
        for (const Ref<Component>& member : bucket.members) {
            Component* c = member.Get();
            GameObject& go = c->GetGameObject();
            if (!includeInactive && !go.ActiveInHierarchy())
                continue;
            const auto scene = std::find(sceneOrder.begin(), sceneOrder.end(), ObjectLifecycle::SceneOf(go));
            if (scene == sceneOrder.end())
                continue;
            found.push_back(
                {static_cast<std::size_t>(scene - sceneOrder.begin()), go.Serial(), c->Serial(), c});
        }
    }
    std::vector<Component*> out;
    if (found.empty())
        return out;
    if (mode == FindMode::First) {
        out.push_back(std::min_element(found.begin(), found.end())->c);
        return out;
    }
    std::sort(found.begin(), found.end());
    out.reserve(found.size());
    for (const Found& f : found)
        out.push_back(f.c);
    return out;
}

}  // namespace Platform
