// Pauses LeakSanitizer for the lifetime of the object: allocations made meanwhile are never reported.
// Only for third-party code we cannot fix, such as the GL driver, which keeps allocations for the life
// of the process. Does nothing in builds without the sanitizer.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define QR_HAS_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define QR_HAS_LSAN 1
#endif
#endif

namespace qr::testing {

class LeakCheckPause {
  public:
#ifdef QR_HAS_LSAN
    LeakCheckPause() {
        __lsan_disable();
    }
    ~LeakCheckPause() {
        __lsan_enable();
    }
#endif
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
#ifndef QR_HAS_LSAN
    LeakCheckPause() = default;
#endif
};

}  // namespace qr::testing
