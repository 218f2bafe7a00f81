/*
 * Files each component under its dynamic type and answers a lookup in three stages: judge the
 * buckets not yet classified for the requested type, gather the live members of the matching ones,
 * then order them as a scene walk would. Buckets are only ever appended, so the positions stored
 * in bucketOf_ and verdicts_ stay valid.
 */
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
    // Pruning only at a doubling limit keeps adds cheap on average: at 8 members with 5 still
    // live, the next add prunes to 5 and raises the limit to 10.
    if (bucket.members.size() >= bucket.pruneAt) {
        Prune(bucket);
        bucket.pruneAt = std::max<std::size_t>(8, 2 * bucket.members.size());
    }
    bucket.members.emplace_back(&component);
}

void ComponentIndex::Prune(Bucket& bucket) {
    std::erase_if(bucket.members, [](const Ref<Component>& c) { return !c; });
}

std::vector<Component*> ComponentIndex::Find(const std::type_info& type, Matches matches,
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
    Verdicts& verdicts = verdicts_[&type];
    for (; verdicts.seen < buckets_.size(); ++verdicts.seen)
        verdicts.unjudged.push_back(verdicts.seen);
    // An empty bucket has no member to ask, so it stays unjudged and is tried again at the next
    // lookup; a judged one leaves this list for good, matching or not.
    std::erase_if(verdicts.unjudged, [&](std::size_t b) {
        Bucket& bucket = buckets_[b];
        Prune(bucket);
        if (bucket.members.empty())
            return false;
        if (matches(*bucket.members.front().Get()))
            verdicts.matching.push_back(b);
        return true;
    });
    std::vector<Found> found;
    for (const std::size_t b : verdicts.matching) {
        Bucket& bucket = buckets_[b];
        // Freed members must go first, since the loop dereferences what Get returns without a null
        // check.
        Prune(bucket);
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
    // One result needs only the smallest key, so a linear scan replaces the sort.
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
