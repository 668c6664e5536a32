#pragma once
// Routines: C++20 coroutines on the game clock, owned by a component. A routine runs at once
// until it first waits, then resumes in the routine pass of a later frame. It stops with its
// object's deactivation or destruction.
//
//   engine::Routine Blink() {
//       co_await engine::WaitForSeconds(0.5);
//       co_await engine::WaitUntil([&] { return ready; });
//       co_await request;  // any shared_ptr to something with IsDone(), like an HTTP request
//   }
//
// GCC 12 miscompiles a lambda that captures by value (a shared_ptr, a string) when it is written
// inside the co_await expression: name the lambda first, then co_await WaitUntil(named).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Routine;

namespace detail {

// What a suspended routine waits for; the scheduler tests it once per frame.
struct RoutineWait {
    enum class Kind { None, Seconds, NextFrame, Until } kind = Kind::None;
    double resumeAt = 0.0;        // scaled game time, for Seconds
    std::function<bool()> until;  // for Until
};

struct RoutineState {
    RoutineWait wait;
    bool done = false;
    // Set by the scheduler: starts a nested routine on the same owner and returns its state.
    std::function<std::shared_ptr<RoutineState>(Routine&&)> spawn;
};

}  // namespace detail

struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
};
struct NextFrame {};
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};

class Routine {
  public:
    struct promise_type {
        std::shared_ptr<detail::RoutineState> state = std::make_shared<detail::RoutineState>();

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            state->done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        // A nested routine starts at once, on the same owner, and this one waits until it ends.
        std::suspend_always await_transform(Routine child);
        template <class T>
        requires requires(const T& t) { t.IsDone(); }
        std::suspend_always await_transform(std::shared_ptr<T> pending) {
            return await_transform(WaitUntil([pending] { return pending->IsDone(); }));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    std::shared_ptr<detail::RoutineState> State() const {
        return handle_ ? handle_.promise().state : nullptr;
    }
    // For the scheduler: takes the coroutine out of this wrapper.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine, to stop it; stays valid (and harmless) after the routine ended.
struct RoutineId {
    uint64_t value = 0;
    bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
