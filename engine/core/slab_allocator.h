// A size-class slab allocator for small, long-lived engine objects (components). Objects of one size
// sit next to each other in 64 KiB slabs, so the per-frame passes walk memory in order instead of
// hopping between scattered heap blocks; freed blocks are reused, and slabs are never returned.
#pragma once

#include <cstddef>

namespace qr {

class SlabAllocator {
  public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kMaxPooled = 1024;  // larger objects go to the global heap

    static void* Allocate(std::size_t size);
    static void Free(void* memory, std::size_t size);
};

}  // namespace qr
