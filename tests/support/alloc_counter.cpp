/*
 * Replaces the process's C allocation functions and the global operator new and delete, and leads
 * each counted request through Count(), which raises a shared total and a per-thread one and then
 * runs the thread's hook. In ordinary builds operator new reaches Count() only by way of malloc or
 * aligned_alloc, so one new counts once. Under a sanitizer the C functions are left out and
 * CountedAllocate counts instead. Frees are not counted, so differences between two readings give
 * allocations made, not memory held.
 */
#include "tests/support/alloc_counter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with this macro, Clang through __has_feature. That test sits
// in a nested #if because a compiler without __has_feature could not parse it.
#define QR_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define QR_SANITIZED_ALLOCATOR 1
#endif
#endif
#ifndef QR_SANITIZED_ALLOCATOR
// Always defined as 0 or 1, so it works both in #if and as a value in ordinary code.
#define QR_SANITIZED_ALLOCATOR 0
#endif

namespace {

// Initialised at compile time, so it is ready for allocations made before any static constructor
// runs.
std::atomic<std::uint64_t> allocations{0};
// A plain integer: static TLS of the executable, so reading it never allocates (no __tls_get_addr).
thread_local std::uint64_t threadAllocations = 0;
thread_local void (*threadHook)() = nullptr;

// Runs inside malloc, so nothing here may allocate: that would call Count() again without end.
inline void Count() {
    // Relaxed is enough, as the total orders no other memory between threads.
    allocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    if (threadHook) threadHook();
}

}  // namespace

namespace qr::testing {
std::uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}
std::uint64_t ThreadAllocationCount() {
    return threadAllocations;
}
bool CountsCAllocations() {
    return !QR_SANITIZED_ALLOCATOR;
}
// Sets the calling thread's hook only; other threads keep theirs, and new threads start with none.
void SetAllocationHook(void (*hook)()) {
    threadHook = hook;
}
}  // namespace qr::testing

#if !QR_SANITIZED_ALLOCATOR
// glibc's own allocator under its exported internal names; every counted entry point forwards to it, so
// memory from either side can be freed by the other.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* memory, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* memory);

// Counts before forwarding, so a request that fails is counted too.
void* malloc(std::size_t size) noexcept {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    Count();
    return __libc_calloc(count, size);
}
// One call is one allocation, even when the block shrinks or grows in place.
void* realloc(void* memory, std::size_t size) noexcept {
    Count();
    return __libc_realloc(memory, size);
}
// glibc's own reallocarray calls its realloc internally, past this file: it is counted here instead.
void* reallocarray(void* memory, std::size_t count, std::size_t size) noexcept {
    std::size_t bytes = 0;
    // With a 64-bit size, 2^62 elements of 8 bytes would need 2^65 bytes: the call fails,
    // uncounted, and the old block stays valid.
    if (__builtin_mul_overflow(count, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(memory, bytes);
}
void free(void* memory) noexcept {
    __libc_free(memory);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
    // The alignment must be a power of two, which has no bit in common with itself minus one: 32 &
    // 31 is 0, while 24 & 23 is 16 and is refused.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    Count();
    void* memory = __libc_memalign(alignment, size);
    // The error is the return value, and *out is left as it was.
    if (!memory) return ENOMEM;
    *out = memory;
    return 0;
}
void* valloc(std::size_t size) noexcept {
    Count();
    return __libc_memalign(4096, size);
}
}  // extern "C"
#endif

// operator new goes through malloc, which counts it; only where malloc is the sanitizer's does it count
// for itself.
namespace {
void* CountedAllocate(std::size_t size, std::size_t alignment) {
    if (QR_SANITIZED_ALLOCATOR) Count();
    // operator new must return a real pointer even for size 0, where malloc may return null and
    // would look like a failure here.
    if (size == 0) size = 1;
    // Larger alignments go to aligned_alloc with the size rounded up to a multiple of the
    // alignment: 100 bytes at 64 become 163 / 64 * 64 = 128.
    void* memory = alignment > alignof(std::max_align_t)
                       ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                       : std::malloc(size);
    if (!memory) throw std::bad_alloc();
    return memory;
}
}  // namespace

void* operator new(std::size_t size) {
    return CountedAllocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return CountedAllocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t align) {
    return CountedAllocate(size, static_cast<std::size_t>(align));
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return CountedAllocate(size, static_cast<std::size_t>(align));
}
// The nothrow forms turn bad_alloc into null, as an exception leaving a noexcept function would
// end the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocate(size, alignof(std::max_align_t));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocate(size, alignof(std::max_align_t));
    } catch (...) {
        return nullptr;
    }
}
// Every form of delete ends in free, because CountedAllocate takes all its memory from malloc or
// aligned_alloc.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
// free needs neither size nor alignment, so the sized and aligned forms drop them.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
