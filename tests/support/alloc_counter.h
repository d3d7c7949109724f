// Counts heap allocations made through the global operator new, so tests and benchmarks can assert
// that a warm frame allocates nothing. Linking this file replaces the global allocation functions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qr::testing {

// Total allocations since the process started (all threads).
std::uint64_t AllocationCount();

// Counts the allocations made while it is alive.
class AllocationScope {
  public:
    AllocationScope() : start_(AllocationCount()) {}
    std::uint64_t Count() const { return AllocationCount() - start_; }

  private:
    std::uint64_t start_;
};

}  // namespace qr::testing
