#pragma once
// Weak, generation-checked handle to an object or component. A freed target reads as none; the handle
// never dangles. Take the pointer (Get, ->) only for the current frame.
#include <type_traits>

#include "platform/engine/Object.h"

namespace Platform {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT: implicit on purpose, like assigning an object reference
        if (target)
            id_ = static_cast<const Object*>(target)->Id();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (id_.Serial == 0)
            return nullptr;
        // The static type is fixed when the handle is made from a T*, so this cast is exact.
        return static_cast<T*>(Object::Resolve(id_));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNone() const { return Get() == nullptr; }
    void Reset() { id_ = {}; }
    ObjectId Id() const { return id_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    ObjectId id_;
};

}  // namespace Platform
