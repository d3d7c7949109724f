/*
 * Assembles an assets folder whose l10n is a symlink into the source tree and whose track is a
 * recursive copy, so writes made through l10n would reach the source files.
 */
#include "tests/support/balloon_world.h"

namespace qr::testing {

std::filesystem::path MakeBalloonWorld(const std::filesystem::path& dir) {
    const std::filesystem::path source = QR_SOURCE_DIR;
    const std::filesystem::path assets = dir / "assets";
    std::filesystem::create_directories(assets);
    std::filesystem::create_directory_symlink(source / "assets" / "l10n", assets / "l10n");
    std::filesystem::copy(source / "tests" / "data" / "balloon_world" / "track", assets / "track",
                          std::filesystem::copy_options::recursive);
    return assets;
}

}  // namespace qr::testing
