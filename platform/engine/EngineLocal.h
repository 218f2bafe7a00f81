#pragma once
// State that belongs to one engine rather than to the process: session values, the game configuration,
// service defaults. Each type gets one value, made on first use and destroyed with its engine (in the
// reverse order of creation), so a test that makes its own engine starts clean and leaves nothing behind.
// Main thread only.
//
//   struct Session { std::string Token; };
//   Session& s = Platform::EngineLocal<Session>();   // the current engine's, default-constructed once
//
// A static accessor that the game names (Server::Token(), Conf::Data()) forwards to one of these.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace Platform {

class LocalState {
public:
    LocalState() = default;
    ~LocalState() { Clear(); }
    LocalState(const LocalState&) = delete;
    LocalState& operator=(const LocalState&) = delete;

    template <class T>
    T& Get() {
        const std::type_index key(typeid(T));
        for (auto& slot : slots_)
            if (slot.type == key)
                return *static_cast<T*>(slot.value.get());
        // Made before it is added: a constructor that asks for another value sees a consistent list.
        std::shared_ptr<void> value = std::make_shared<T>();
        T& ref = *static_cast<T*>(value.get());
        slots_.push_back({key, std::move(value)});
        return ref;
    }

    // Destroys every value, newest first.
    void Clear() {
        while (!slots_.empty()) {
            auto last = std::move(slots_.back());
            slots_.pop_back();
        }
    }

private:
    struct Slot {
        std::type_index type;
        std::shared_ptr<void> value;
    };
    std::vector<Slot> slots_;
};

// The current engine's values.
LocalState& CurrentLocals();

// The current engine's value of T.
template <class T>
T& EngineLocal() {
    return CurrentLocals().Get<T>();
}

}  // namespace Platform
