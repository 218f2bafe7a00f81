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
// is looked up there and remembered, since a dynamic type never changes, so a lookup walks only the
// buckets of its type (and those it could not judge yet, having no live member). Main thread only.
#include <cstddef>
#include <cstdint>
#include <span>
#include <typeindex>
#include <typeinfo>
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
    std::vector<Component*> Find(const std::type_info& type, Matches matches,
                                 std::span<const std::uint64_t> sceneOrder, bool includeInactive,
                                 FindMode mode);
    // Buckets (one per dynamic type seen).
    std::size_t BucketCount() const { return buckets_.size(); }

private:
    struct Bucket {
        std::vector<Ref<Component>> members;  // in the order they were added
        std::size_t pruneAt = 8;
    };
    // What is known of the buckets for one type looked up.
    struct Verdicts {
        std::vector<std::size_t> matching;
        std::vector<std::size_t> unjudged;  // empty when last looked at
        std::size_t seen = 0;  // buckets [0, seen) are in one of the lists or judged not to match
    };

    static void Prune(Bucket& bucket);

    std::vector<Bucket> buckets_;
    std::unordered_map<std::type_index, std::size_t> bucketOf_;
    // By the address of the type looked up: a type with two addresses only gets two entries that agree.
    std::unordered_map<const std::type_info*, Verdicts> verdicts_;
};

}  // namespace Platform
