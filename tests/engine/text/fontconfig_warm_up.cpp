// fontconfig builds its process-wide configuration on first use and keeps it for the life of the process,
// which LeakSanitizer reports as a leak. Every test process builds it once up front, with the leak check
// paused, so that report cannot hide a real leak of ours.
#include <gtest/gtest.h>

#include "tests/engine/text/shared_fonts.h"
#include "tests/support/leak_check_pause.h"

namespace qr::testing {
namespace {

class FontconfigWarmUp : public ::testing::Environment {
  public:
    void SetUp() override {
        [[maybe_unused]] LeakCheckPause pause;
        FontLibrary& fonts = SharedFonts();
        const FontId font = fonts.Find("Noto Sans");
        fonts.FallbackFor(U'\u16A0', font);  // a rune: goes through fontconfig's sorted search as well
    }
};

[[maybe_unused]] const ::testing::Environment* const kWarmUp =
    ::testing::AddGlobalTestEnvironment(new FontconfigWarmUp);

}  // namespace
}  // namespace qr::testing
