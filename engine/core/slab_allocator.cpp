/*
 * Hands out small blocks from one free list per size class, and carves new ones from 64 KiB slabs
 * when a list is empty. Free puts a block back on its list, so the size passed must match the one
 * allocated.
 */
#include "engine/core/slab_allocator.h"

#include <new>
#include <vector>

namespace qr {
namespace {

// 1024 / 16 + 1 = 65 entries make class 64 a valid index; size 0 goes to the heap, so entry 0
// stays unused.
constexpr std::size_t kClasses = SlabAllocator::kMaxPooled / SlabAllocator::kGranule + 1;
constexpr std::size_t kSlabBytes = std::size_t{64} * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizeClass {
    FreeBlock* free = nullptr;
    char* cursor = nullptr;  // bump pointer inside the newest slab
    char* end = nullptr;
};

SizeClass classes[kClasses];

}  // namespace

void* SlabAllocator::Allocate(std::size_t size) {
    // 40 bytes gives (40 + 15) / 16 = 3, a 48-byte block.
    std::size_t cls = (size + kGranule - 1) / kGranule;
    if (size == 0 || cls >= kClasses) return ::operator new(size);
    SizeClass& sc = classes[cls];
    if (FreeBlock* block = sc.free) {
        sc.free = block->next;
        return block;
    }
    const std::size_t blockBytes = cls * kGranule;
    // A tail too small for one more block is left behind.
    if (sc.cursor == nullptr || sc.cursor + blockBytes > sc.end) {
        sc.cursor = static_cast<char*>(::operator new(kSlabBytes));
        sc.end = sc.cursor + kSlabBytes;
    }
    void* block = sc.cursor;
    sc.cursor += blockBytes;
    return block;
}

void SlabAllocator::Free(void* memory, std::size_t size) {
    if (!memory) return;
    std::size_t cls = (size + kGranule - 1) / kGranule;
    if (size == 0 || cls >= kClasses) {
        ::operator delete(memory);
        return;
    }
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = classes[cls].free;
    classes[cls].free = block;
}

}  // namespace qr
