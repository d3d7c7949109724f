// The allocation counter: one count per allocation whichever way it is made, C libraries included, and
// a count per thread that other threads do not move.
#include "tests/support/alloc_counter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace qr {
namespace {

// Kept out of the optimiser's sight, so an allocation and its free are not folded away.
void* volatile sink = nullptr;

TEST(AllocationCounter, CountsEachAllocationOnce) {
    const struct {
        const char* what;
        void* (*allocate)();
        void (*release)(void*);
    } cases[] = {
        {"new", [] { return static_cast<void*>(new int(1)); }, [](void* p) { delete static_cast<int*>(p); }},
        {"new[]", [] { return static_cast<void*>(new char[64]); },
         [](void* p) { delete[] static_cast<char*>(p); }},
        {"aligned new", [] { return static_cast<void*>(new (std::align_val_t{64}) char[64]); },
         [](void* p) { ::operator delete[](p, std::align_val_t{64}); }},
        {"malloc", [] { return std::malloc(32); }, [](void* p) { std::free(p); }},
        {"calloc", [] { return std::calloc(4, 8); }, [](void* p) { std::free(p); }},
        {"realloc of nothing", [] { return std::realloc(nullptr, 16); }, [](void* p) { std::free(p); }},
        {"aligned_alloc", [] { return std::aligned_alloc(64, 128); }, [](void* p) { std::free(p); }},
        // Inside the C library, where no operator new is involved.
        {"strdup", [] { return static_cast<void*>(strdup("a string copied by libc")); },
         [](void* p) { std::free(p); }},
    };
    for (const auto& c : cases) {
        if (!testing::CountsCAllocations() && std::strcmp(c.what, "new") != 0 &&
            std::strcmp(c.what, "new[]") != 0 && std::strcmp(c.what, "aligned new") != 0)
            continue;  // sanitizer builds count operator new only
        testing::AllocationScope scope;
        sink = c.allocate();
        EXPECT_EQ(scope.Count(), 1u) << c.what;
        EXPECT_EQ(scope.ThreadCount(), 1u) << c.what;
        c.release(sink);
        sink = nullptr;
    }
}

TEST(AllocationCounter, ThreadCountIgnoresOtherThreads) {
    testing::AllocationScope scope;
    std::uint64_t insideThread = 0;
    std::thread worker([&] {
        const std::uint64_t before = testing::ThreadAllocationCount();
        for (int i = 0; i < 10; ++i) {
            auto p = std::make_unique<int>(i);
            sink = p.get();
        }
        insideThread = testing::ThreadAllocationCount() - before;
    });
    const std::uint64_t beforeJoin = scope.ThreadCount();
    worker.join();
    EXPECT_EQ(insideThread, 10u);
    EXPECT_EQ(scope.ThreadCount(), beforeJoin);  // the worker's ten are not this thread's
    EXPECT_GE(scope.Count(), 10u);
}

}  // namespace
}  // namespace qr
