// Named delayed calls. A call is keyed by its owner and member function; several pending calls with one key
// may coexist. Calls run on game time, in due order (ties in the order they were made).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/object.h"

namespace qr {

class Component;

// A member function of a component, comparable and callable without allocation.
class MethodKey {
  public:
    MethodKey() = default;

    template <class T>
    static MethodKey Of(void (T::*method)()) {
        static_assert(sizeof(method) <= kBytes, "member function pointer too large");
        MethodKey key;
        key.thunk_ = &CallAs<T>;
        std::memcpy(key.bytes_, &method, sizeof(method));
        return key;
    }

    void Call(Component* target) const { thunk_(target, *this); }
    bool operator==(const MethodKey& o) const {
        return thunk_ == o.thunk_ && std::memcmp(bytes_, o.bytes_, kBytes) == 0;
    }

  private:
    static constexpr std::size_t kBytes = 16;
    using Thunk = void (*)(Component*, const MethodKey&);

    template <class T>
    static void CallAs(Component* target, const MethodKey& key) {
        void (T::*method)();
        std::memcpy(&method, key.bytes_, sizeof(method));
        (static_cast<T*>(target)->*method)();
    }

    Thunk thunk_ = nullptr;
    alignas(void*) unsigned char bytes_[kBytes] = {};
};

class Scheduler {
  public:
    Scheduler() { entries_.reserve(64); }

    // repeatSeconds <= 0 means once.
    void Schedule(Component* owner, const MethodKey& key, double due, float repeatSeconds);
    // Cancels the owner's calls of one key, or all of its calls when key is null.
    void Cancel(ObjectId owner, const MethodKey* key);
    bool IsPending(ObjectId owner, const MethodKey* key) const;
    // Runs every call due at or before now. Each call runs at most once per pass, so a call that
    // schedules itself again, or repeats faster than the frame rate, cannot stall the frame.
    void RunDue(double now);
    std::size_t PendingCount() const { return entries_.size(); }

  private:
    struct Entry {
        ObjectId owner;
        MethodKey key;
        double due = 0;
        float repeat = 0;
        std::uint64_t sequence = 0;
    };
    void Insert(const Entry& entry);

    std::vector<Entry> entries_;  // sorted by (due, sequence)
    std::uint64_t nextSequence_ = 1;
};

}  // namespace qr
