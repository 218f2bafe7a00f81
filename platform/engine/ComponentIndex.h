#pragma once
// Every component attached to an object of one engine, in buckets by its dynamic type, so that a lookup
// by type (FindObjectOfType, FindObjectsOfType, Camera::main, Terrain::activeTerrain) visits only the
// components that can match instead of every component of every object. A crowded room holds thousands
// of objects and a handful of cameras, and the render step, the pointer step and the avatars' name
// plates ask for the cameras every frame.
//
//   index.Add(component);   // ObjectLifecycle::Attach, once per component
//   index.Find(typeid(T), &IsA<T>, sceneOrder, includeInactive, FindMode::All);
//
// A lookup answers what a walk of every object would, in the same order: scenes in the order given,
// objects in creation order within a scene, an object's components in the order they were added;
// objects of scenes not in the order are left out, and inactive objects unless asked for. A component
// stays found until it is freed (a requested destroy still finds it until the end of the frame).
//
// Buckets hold weak handles: a freed component reads as none and is dropped the next time its bucket
// is walked or has doubled. Whether a bucket's type is a T is asked of one live member the first time T
// is looked up there and remembered, since a dynamic type never changes. Main thread only.
#include <cstddef>
#include <cstdint>
#include <span>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Ref.h"

namespace Platform {

class Component;

class ComponentIndex {
public:
    // Whether a component is of the type looked up (a dynamic_cast, so subclasses and interfaces count).
    using Matches = bool (*)(const Component&);
    enum class FindMode { First, All };

    void Add(Component& component);
    // The matching components in walk order; with FindMode::First, at most the first of them.
    std::vector<Component*> Find(std::type_index type, Matches matches,
                                 std::span<const std::uint64_t> sceneOrder, bool includeInactive,
                                 FindMode mode);
    // Buckets (one per dynamic type seen).
    std::size_t BucketCount() const { return buckets_.size(); }

private:
    struct Bucket {
        std::vector<Ref<Component>> members;  // in the order they were added
        std::size_t pruneAt = 8;
    };
    enum class Verdict : std::uint8_t { Unknown, Yes, No };

    static void Prune(Bucket& bucket);

    std::vector<Bucket> buckets_;
    std::unordered_map<std::type_index, std::size_t> bucketOf_;
    // Per type looked up, one verdict per bucket.
    std::unordered_map<std::type_index, std::vector<Verdict>> verdicts_;
};

}  // namespace Platform
