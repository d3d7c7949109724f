// Multi-frame routines as C++20 coroutines. A component member returns Routine and awaits NextFrame{},
// WaitSeconds{t} (game time), WaitRealtime{t} (unscaled), WaitUntil{predicate}, or another Routine.
// Every wait lasts at least until the next frame. Frames come from a pool, so a warm game does not allocate.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace qr {

class Component;

struct RoutineId {
    std::uint32_t value = 0;
    constexpr bool operator==(const RoutineId&) const = default;
    constexpr bool IsNull() const { return value == 0; }
};

enum class WaitKind : std::uint8_t { None, NextFrame, GameTime, Realtime, Until };

// What a suspended routine is waiting for; the runner checks it once a frame.
struct WaitState {
    WaitKind kind = WaitKind::None;
    std::uint64_t frame = 0;  // frame in which the wait began
    double until = 0;
    void* predicate = nullptr;
    bool (*check)(void*) = nullptr;
};

// Recycles coroutine frames by size class.
class RoutineFramePool {
  public:
    static void* Allocate(std::size_t size);
    static void Free(void* memory, std::size_t size);
};

class Routine {
  public:
    struct promise_type {
        WaitState wait;
        std::coroutine_handle<promise_type> child;   // the routine this one awaits, if any
        std::coroutine_handle<promise_type> parent;  // who awaits this one
        std::exception_ptr failure;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Resumer {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept {
                    auto parent = self.promise().parent;
                    if (parent) {
                        parent.promise().child = {};
                        return parent;  // continue the awaiting routine in the same resume
                    }
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Resumer{};
        }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }

        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* memory, std::size_t size) { RoutineFramePool::Free(memory, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inside the awaiting one; the awaiter resumes when it finishes.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    bool await_suspend(Handle awaiting) {
        awaiting.promise().child = handle_;
        // Run the child to its first wait. It learns its parent only after that: a child that finishes
        // at once must not resume the awaiting routine from its final suspend, which is still inside
        // this call (the awaiting routine simply carries on below).
        handle_.resume();
        if (handle_.done()) {
            awaiting.promise().child = {};
            return false;  // finished at once: carry on without suspending
        }
        handle_.promise().parent = awaiting;
        return true;
    }
    // A failure inside the awaited routine carries on into the awaiting one.
    void await_resume() const {
        if (handle_ && handle_.promise().failure) std::rethrow_exception(handle_.promise().failure);
    }

  private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The awaitables. Each records its wait in the awaiting routine's promise.
struct RoutineClock {
    // Set by the runner before it runs any routine, so awaitables can stamp their waits.
    static std::uint64_t frame;
    static double gameTime;
    static double realTime;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::NextFrame, RoutineClock::frame, 0, nullptr, nullptr};
    }
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::GameTime, RoutineClock::frame, RoutineClock::gameTime + seconds,
                            nullptr, nullptr};
    }
    void await_resume() const noexcept {}
};

struct WaitRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::Realtime, RoutineClock::frame, RoutineClock::realTime + seconds,
                            nullptr, nullptr};
    }
    void await_resume() const noexcept {}
};

// Resumes on the first frame (after this one) on which the predicate holds.
template <class Predicate>
struct WaitUntil {
    Predicate predicate;
    explicit WaitUntil(Predicate p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().wait = {WaitKind::Until, RoutineClock::frame, 0, this, [](void* self) {
                                return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate());
                            }};
    }
    void await_resume() const noexcept {}
};

// Runs the routines of one world.
class Time;

class RoutineRunner {
  public:
    explicit RoutineRunner(const Time& time) : time_(time) { routines_.reserve(64); }
    ~RoutineRunner();

    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    void StopAllOf(ObjectId owner);
    // Resumes every routine whose wait is over. Owners that are gone or disabled end their routines.
    void ResumeDue();
    std::size_t ActiveCount() const;

  private:
    struct Entry {
        RoutineId id;
        ObjectId owner;
        Routine::Handle root;
        bool cancelled = false;
    };
    static Routine::Handle Leaf(Routine::Handle root);
    static bool Ready(const WaitState& wait, std::uint64_t frame, double gameTime, double realTime);
    void Resume(Entry& entry);
    void Finish(Entry& entry);
    void Compact();
    void SetClock() const;

    const Time& time_;
    std::vector<Entry> routines_;
    std::uint32_t nextId_ = 1;
    RoutineId running_;
    int iterating_ = 0;
};

}  // namespace qr
