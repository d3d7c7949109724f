// Ref<T>: a weak handle to a world object or component. It reads null as soon as its target is destroyed,
// so game code holds Refs across frames, never raw pointers.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/object.h"

namespace qr {

template <class T>
class Ref {
  public:
    constexpr Ref() = default;
    constexpr Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : id_(other.Id()) {}

    T* Get() const { return static_cast<T*>(ObjectRegistry::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return Get() == nullptr; }

    // Checked downcast: null when the target is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }

    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Get() == other.Get();
    }
    bool operator==(std::nullptr_t) const { return IsNull(); }
    bool operator==(const T* object) const { return Get() == object; }

  private:
    ObjectId id_;
};

}  // namespace qr

template <class T>
struct std::hash<qr::Ref<T>> {
    std::size_t operator()(const qr::Ref<T>& ref) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{ref.Id().generation} << 32) | ref.Id().index);
    }
};
