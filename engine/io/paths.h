// Where the application's data lives: an explicit folder (--data-dir), else $XDG_DATA_HOME/<folder name>,
// else ~/.local/share/<folder name>; and where its read-only assets are. The application names itself at
// start-up (SetApplication): the engine knows no product name of its own.
#pragma once

#include <filesystem>
#include <string>

namespace qr {

class Paths {
  public:
    // The application's name as people see it (window title, web user agent) and the name of its data
    // folder. Until an application sets them both read "app".
    static void SetApplication(std::string displayName, std::string folderName);
    static const std::string& DisplayName();
    static const std::string& FolderName();
    // Sets the data folder explicitly (the --data-dir flag, tests). An empty path restores the default rule.
    static void SetDataDir(const std::filesystem::path& dir);
    // The data folder, created on first use. Never empty. A folder that cannot be created is still the
    // answer (a warning is logged): writes there fail rather than going anywhere else.
    static std::filesystem::path DataDir();
    // The same folder, without creating it.
    static std::filesystem::path ChosenDataDir();
    // The folder holding assets/ (read-only data): QUILLRUN_ASSETS, then beside the executable,
    // then the source tree this binary was built from.
    static std::filesystem::path AssetsDir();
    static void SetAssetsDir(const std::filesystem::path& dir);
};

}  // namespace qr
