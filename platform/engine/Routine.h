#pragma once
// Resumable routines: C++20 coroutines returning Routine, started on a component with StartCoroutine
// and stepped by the frame loop. Starting one runs it at once up to its first wait. Every wait yields at
// least once, even on an operation that is already done.
//
//   Platform::Routine Blink(Platform::GameObject& go) {
//       for (;;) {
//           go.SetActive(!go.ActiveSelf());
//           co_await Platform::WaitForSeconds(0.5f);
//       }
//   }
//   StartCoroutine(Blink(target));
//
// Waits: WaitForSeconds, WaitForSecondsRealtime, NextFrame{} (or nullptr), WaitForEndOfFrame{},
// WaitUntil(pred), WaitWhile(pred), a RoutineHandle or a Routine (nested: stopped with the outer one),
// and any std::shared_ptr<T> where T has bool IsDone() (scene loads, asset loads, requests).
//
// Keep state in the routine's parameters (they live in the coroutine frame): a coroutine lambda's
// captures live in the lambda object, which is usually gone before the routine ends.
#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Platform {

class Component;
class Routine;
class RoutineScheduler;
struct RoutineState;

// The handle of a started routine. It exists before the routine's first step runs (see
// RoutineHandle::Current()), stays readable after the routine ends, and may be awaited by another routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}

    explicit operator bool() const { return static_cast<bool>(state_); }
    bool IsRunning() const;
    bool IsDone() const { return !IsRunning(); }
    // The component that runs it (nullptr once that component was freed).
    Component* Owner() const;
    void Stop();

    // The routine whose step is running now (empty outside a step).
    static RoutineHandle Current();

    const std::shared_ptr<RoutineState>& State() const { return state_; }
    friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) { return a.state_ == b.state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, SecondsRealtime, EndOfFrame, Until, Routine };
    Kind kind = Kind::None;
    double seconds = 0.0;                 // Seconds / SecondsRealtime: how long
    std::function<bool()> predicate;      // Until: resume when true
    std::shared_ptr<RoutineState> child;  // Routine: resume when it has ended

    static RoutineWait Of(Kind k) {
        RoutineWait w;
        w.kind = k;
        return w;
    }
};

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
};
// GCC 12 destroys a temporary made inside a co_await expression twice, so a lambda written in place
// there must not own anything: capture references, handles (Ref) and numbers, or name the predicate
// first (`auto ready = [op] { return op->IsDone(); }; co_await WaitUntil(ready);`). The check below
// turns the double release of a captured shared_ptr or string into a compile error.
template <class F>
concept SafeInCoAwait =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>;

struct WaitUntil {
    template <class F>
    requires SafeInCoAwait<F> && std::convertible_to<F, std::function<bool()>>
    explicit WaitUntil(F&& p) : predicate(std::forward<F>(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    template <class F>
    requires SafeInCoAwait<F> && std::convertible_to<F, std::function<bool()>>
    explicit WaitWhile(F&& p) : predicate(std::forward<F>(p)) {}
    std::function<bool()> predicate;
};

template <class T>
concept Completable = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

struct RoutinePromise;

// Suspends the routine with a wait; the scheduler resumes it when the wait is over.
struct RoutineSuspend {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
};

// Starts a nested routine on the same owner (its first step runs now) and waits for it to end.
struct RoutineNestedStart {
    std::coroutine_handle<RoutinePromise> inner;
    ~RoutineNestedStart();
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
};

struct RoutinePromise {
    RoutineState* state = nullptr;  // set by the scheduler when started
    std::exception_ptr error;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    RoutineSuspend await_transform(NextFrame) { return {RoutineWait::Of(RoutineWait::Kind::NextFrame)}; }
    RoutineSuspend await_transform(std::nullptr_t) { return {RoutineWait::Of(RoutineWait::Kind::NextFrame)}; }
    RoutineSuspend await_transform(WaitForEndOfFrame) {
        return {RoutineWait::Of(RoutineWait::Kind::EndOfFrame)};
    }
    RoutineSuspend await_transform(WaitForSeconds w) {
        RoutineWait r = RoutineWait::Of(RoutineWait::Kind::Seconds);
        r.seconds = w.seconds;
        return {std::move(r)};
    }
    RoutineSuspend await_transform(WaitForSecondsRealtime w) {
        RoutineWait r = RoutineWait::Of(RoutineWait::Kind::SecondsRealtime);
        r.seconds = w.seconds;
        return {std::move(r)};
    }
    RoutineSuspend await_transform(WaitUntil w) {
        RoutineWait r = RoutineWait::Of(RoutineWait::Kind::Until);
        r.predicate = std::move(w.predicate);
        return {std::move(r)};
    }
    RoutineSuspend await_transform(WaitWhile w) {
        RoutineWait r = RoutineWait::Of(RoutineWait::Kind::Until);
        r.predicate = [p = std::move(w.predicate)] { return !p || !p(); };
        return {std::move(r)};
    }
    RoutineSuspend await_transform(const RoutineHandle& h) {
        RoutineWait r = RoutineWait::Of(RoutineWait::Kind::Routine);
        r.child = h.State();
        return {std::move(r)};
    }
    RoutineNestedStart await_transform(Routine&& inner);
    template <Completable T>
    RoutineSuspend await_transform(std::shared_ptr<T> op) {
        RoutineWait r = RoutineWait::Of(RoutineWait::Kind::Until);
        // A missing operation counts as done, so a routine never hangs on it.
        r.predicate = [op = std::move(op)] { return !op || static_cast<bool>(op->IsDone()); };
        return {std::move(r)};
    }
};

// The return type of every routine. Owns the coroutine until StartCoroutine takes it.
class [[nodiscard]] Routine {
public:
    using promise_type = RoutinePromise;

    Routine() = default;
    explicit Routine(std::coroutine_handle<RoutinePromise> h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    std::coroutine_handle<RoutinePromise> Release() { return std::exchange(handle_, {}); }

private:
    std::coroutine_handle<RoutinePromise> handle_;
};

inline Routine RoutinePromise::get_return_object() {
    return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}
inline RoutineNestedStart RoutinePromise::await_transform(Routine&& inner) {
    return {inner.Release()};
}

}  // namespace Platform
