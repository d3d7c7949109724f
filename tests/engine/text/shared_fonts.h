// One font library for the whole test binary (opening the CJK collection once is enough), built from
// the system fonts only so a QUILLRUN_FONTS override on the machine cannot change what the tests see.
#pragma once

#include "engine/text/font_library.h"

namespace qr::testing {

inline FontLibrary& SharedFonts() {
    static FontLibrary library{FontSettings{}};
    return library;
}

}  // namespace qr::testing
