#pragma once
// C++20 coroutines for scripts: a member function returning Coroutine that awaits
// WaitForSeconds, NextFrame and the like. A coroutine's frame belongs to its behaviour and is
// destroyed with it; take arguments by value and never keep references to locals of the caller.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

enum class WaitKind { None, NextFrame, Seconds, SecondsRealtime, FixedUpdate, EndOfFrame, Until, Child };

class Coroutine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double wakeAt = 0;
        int64_t yieldFrame = 0;
        std::function<bool()> until;
        uint64_t child = 0;  ///< id of the coroutine this one waits for
        std::exception_ptr error;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    ~Coroutine() { reset(); }

    /// Hands the frame to the scheduler.
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

/// What StartCoroutine returns: identifies a running coroutine for StopCoroutine and for
/// awaiting it from another coroutine.
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;
    uint64_t child = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h);  // fills the promise from the current world's clock
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits in scaled game time; never completes while the time scale is 0.
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    return {WaitKind::Seconds, seconds, {}, 0};
}
/// Waits in unscaled time; goes on while the game is paused.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
    return {WaitKind::SecondsRealtime, seconds, {}, 0};
}
/// Resumes in the next frame, at the timed waits (frame phase 6).
inline detail::WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0, {}, 0};
}
inline detail::WaitAwaiter WaitForFixedUpdate() {
    return {WaitKind::FixedUpdate, 0, {}, 0};
}
inline detail::WaitAwaiter WaitForEndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}, 0};
}
/// Checked once a frame from the next frame on.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, std::move(predicate), 0};
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return {WaitKind::Until, 0, [p = std::move(predicate)] { return !p(); }, 0};
}
/// Waits until another coroutine, started with StartCoroutine, has finished.
inline detail::WaitAwaiter operator co_await(CoroutineHandle h) {
    return {WaitKind::Child, 0, {}, h.id};
}

}  // namespace engine
