#pragma once
// Multicast callbacks. Subscribers run in subscription order; a subscriber may unsubscribe itself or
// others while the event is being raised (those not yet called are then skipped); subscribers added
// during a raise are first called by the next raise. The token returned by Subscribe unsubscribes when it
// goes out of scope, so a component never outlives its subscription. Main thread only.
//
// A raise allocates nothing: it walks the subscribers as they stand when it starts, by position, and
// subscribers that leave during a raise are only marked and taken out of the list when the outermost
// raise ends, so the positions hold. Events on the hot paths (a room's positions) are raised thousands of
// times a frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
    ~Subscription() { Reset(); }
    Subscription(Subscription&& other) noexcept : unsubscribe_(std::exchange(other.unsubscribe_, {})) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            unsubscribe_ = std::exchange(other.unsubscribe_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // Unsubscribes now (no-op when already done).
    void Reset() {
        if (auto f = std::exchange(unsubscribe_, {}))
            f();
    }
    // Keeps the subscription for the life of the event; the token no longer controls it.
    void Release() { unsubscribe_ = {}; }
    bool Active() const { return static_cast<bool>(unsubscribe_); }

private:
    std::function<void()> unsubscribe_;
};

// A set of tokens dropped together (a component's subscriptions while it is enabled).
class Subscriptions {
public:
    void Add(Subscription s) { list_.push_back(std::move(s)); }
    Subscriptions& operator+=(Subscription s) {
        Add(std::move(s));
        return *this;
    }
    void Clear() { list_.clear(); }
    bool Empty() const { return list_.empty(); }

private:
    std::vector<Subscription> list_;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto slot = std::make_shared<Slot>(Slot{std::move(handler), true});
        state_->slots.push_back(slot);
        std::weak_ptr<State> weakState = state_;
        std::weak_ptr<Slot> weakSlot = slot;
        return Subscription([weakState, weakSlot] {
            auto state = weakState.lock();
            auto s = weakSlot.lock();
            if (!state || !s)
                return;
            s->alive = false;
            if (state->raising > 0)
                state->swept = false;
            else
                std::erase(state->slots, s);
        });
    }

    // Raises the event: every subscriber alive when it is called gets the arguments.
    void Raise(Args... args) const {
        if (state_->slots.empty())
            return;
        // Held for the raise: a subscriber may destroy the event, and the rest of those alive still run.
        const std::shared_ptr<State> state = state_;
        RaiseScope scope(*state);
        // Subscribers added meanwhile go after these and wait for the next raise; none leaves the list
        // before the scope ends, so each slot stays where it is while it runs.
        const std::size_t count = state->slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            Slot& slot = *state->slots[i];
            if (slot.alive)
                slot.handler(args...);
        }
    }
    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

    bool HasSubscribers() const {
        for (const auto& s : state_->slots)
            if (s->alive)
                return true;
        return false;
    }
    std::size_t SubscriberCount() const {
        std::size_t alive = 0;
        for (const auto& s : state_->slots)
            alive += s->alive ? 1 : 0;
        return alive;
    }

    // Drops every subscriber; their tokens become no-ops.
    void Clear() {
        for (auto& s : state_->slots)
            s->alive = false;
        if (state_->raising > 0)
            state_->swept = false;
        else
            state_->slots.clear();
    }

private:
    struct Slot {
        Handler handler;
        bool alive;
    };
    struct State {
        std::vector<std::shared_ptr<Slot>> slots;
        int raising = 0;    // raises under way, nested ones included
        bool swept = true;  // false while slots marked gone are still listed
    };
    // Counts a raise; the outermost one to end takes the slots marked gone out of the list.
    class RaiseScope {
    public:
        explicit RaiseScope(State& state) : state_(state) { ++state_.raising; }
        ~RaiseScope() {
            if (--state_.raising > 0 || state_.swept)
                return;
            state_.swept = true;
            std::erase_if(state_.slots, [](const std::shared_ptr<Slot>& s) { return !s->alive; });
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

    private:
        State& state_;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Platform
