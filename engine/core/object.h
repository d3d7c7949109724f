// Identity for everything the world owns. Each object takes a slot in one registry; a handle (slot index +
// generation) stops resolving the moment the object is destroyed, although its memory lives to frame end.
#pragma once

#include <cstdint>
#include <vector>

namespace qr {

struct ObjectId {
    std::uint32_t index = 0;  // 0 is the null slot
    std::uint32_t generation = 0;
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNull() const { return index == 0; }
};

class Object;

// The process-wide slot table. One thread only, like the rest of the engine.
class ObjectRegistry {
  public:
    static ObjectId Register(Object* object);
    // Bumps the slot's generation so every handle to it reads null; the slot is reused later.
    static void Release(ObjectId id);
    static Object* Resolve(ObjectId id) {
        auto& slots = Slots();
        if (id.index == 0 || id.index >= slots.size()) return nullptr;
        const Slot& slot = slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static std::size_t LiveCount();

  private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<std::uint32_t>& FreeList();
};

class Object {
  public:
    Object() : id_(ObjectRegistry::Register(this)) {}
    virtual ~Object() { ReleaseId(); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // False once destroyed, even before the memory goes at the end of the frame.
    bool IsAlive() const { return alive_; }

  protected:
    void ReleaseId() {
        if (!alive_) return;
        alive_ = false;
        ObjectRegistry::Release(id_);
    }

  private:
    ObjectId id_;
    bool alive_ = true;
};

}  // namespace qr
