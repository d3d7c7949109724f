// Counts heap allocations so tests and benchmarks can assert that a warm frame allocates nothing.
// Linking this file replaces the C allocator's entry points (malloc, calloc, realloc, the aligned forms)
// with counting ones that forward to glibc's own, so an allocation made inside a C library (HarfBuzz,
// FreeType, SQLite, the GL driver) counts as much as a `new` in our code. Sanitizer builds keep the
// sanitizer's allocator: there only the global operator new is counted (CountsCAllocations() says which).
#pragma once

#include <cstddef>
#include <cstdint>

namespace qr::testing {

// Total allocations since the process started (all threads).
std::uint64_t AllocationCount();
// Allocations made by the calling thread since it started.
std::uint64_t ThreadAllocationCount();
// True when malloc and its kin are counted; false where only operator new is (sanitizer builds).
bool CountsCAllocations();
// Called on every counted allocation of the thread that set it (null: none), to find where one comes from
// in a debugger. It must not allocate.
void SetAllocationHook(void (*hook)());

// Counts the allocations made while it is alive: all threads, and the thread that made the scope.
class AllocationScope {
  public:
    AllocationScope() : start_(AllocationCount()), threadStart_(ThreadAllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - start_; }
    std::uint64_t ThreadCount() const { return ThreadAllocationCount() - threadStart_; }

  private:
    std::uint64_t start_;
    std::uint64_t threadStart_;
};

}  // namespace qr::testing
