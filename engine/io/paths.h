// Where the player's data lives: --data-dir, else $XDG_DATA_HOME/quillrun, else ~/.local/share/quillrun.
#pragma once

#include <filesystem>
#include <string>

namespace qr {

class Paths {
  public:
    // Sets the data folder explicitly (the --data-dir flag, tests). An empty path restores the default rule.
    static void SetDataDir(const std::filesystem::path& dir);
    // The data folder, created on first use. Never empty. A folder that cannot be created is still the
    // answer (a warning is logged): writes there fail rather than going anywhere else.
    static std::filesystem::path DataDir();
    // The same folder, without creating it.
    static std::filesystem::path ChosenDataDir();
    // The folder holding assets/ (read-only game data): QUILLRUN_ASSETS, then beside the executable,
    // then the source tree this binary was built from.
    static std::filesystem::path AssetsDir();
    static void SetAssetsDir(const std::filesystem::path& dir);
};

}  // namespace qr
