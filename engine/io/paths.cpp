/*
 * Works out the data and assets folders afresh on each call: an explicit setting wins, then
 * environment variables, then a fallback. The settings live in function-local statics, so a later
 * setter changes the next answer but moves nothing already on disk.
 */
#include "engine/io/paths.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "engine/io/log.h"

#ifndef QR_SOURCE_DIR
// Without a build definition the last assets fallback is "./assets", relative to the working
// folder.
#define QR_SOURCE_DIR "."
#endif

namespace qr {
namespace {

std::filesystem::path& ExplicitDataDir() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path& ExplicitAssetsDir() {
    static std::filesystem::path dir;
    return dir;
}

std::string& DisplayNameSetting() {
    static std::string name = "app";
    return name;
}

std::string& FolderNameSetting() {
    static std::string name = "app";
    return name;
}

std::filesystem::path DefaultDataDir() {
    const std::string& folder = FolderNameSetting();
    // A variable set to an empty string counts as unset. With only HOME=/home/u and folder "app",
    // the result is /home/u/.local/share/app.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / folder;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / folder;
    return std::filesystem::current_path() / (folder + "-data");
}

}  // namespace

void Paths::SetApplication(std::string displayName, std::string folderName) {
    DisplayNameSetting() = std::move(displayName);
    FolderNameSetting() = std::move(folderName);
}

const std::string& Paths::DisplayName() {
    return DisplayNameSetting();
}

const std::string& Paths::FolderName() {
    return FolderNameSetting();
}

void Paths::SetDataDir(const std::filesystem::path& dir) {
    ExplicitDataDir() = dir;
}

std::filesystem::path Paths::ChosenDataDir() {
    return ExplicitDataDir().empty() ? DefaultDataDir() : ExplicitDataDir();
}

std::filesystem::path Paths::DataDir() {
    std::filesystem::path dir = ChosenDataDir();
    std::error_code error;
    // The error_code overload reports failure without throwing; a folder that already exists is
    // not an error.
    std::filesystem::create_directories(dir, error);
    // The folder is returned even so: what is written there then fails and says so, and nothing the player
    // saves lands in some other folder (the working folder least of all).
    if (error) Log::Warning("cannot create data folder ", dir.string(), ": ", error.message());
    return dir;
}

void Paths::SetAssetsDir(const std::filesystem::path& dir) {
    ExplicitAssetsDir() = dir;
}

std::filesystem::path Paths::AssetsDir() {
    if (!ExplicitAssetsDir().empty()) return ExplicitAssetsDir();
    if (const char* env = std::getenv("QUILLRUN_ASSETS"); env && *env) return env;
    std::error_code error;
    // On Linux this link names the running binary; if it can't be read, the search goes straight
    // to the source tree.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Climbs from the executable's folder: /opt/app/bin/run tries /opt/app/bin/assets,
        // /opt/app/assets, then /opt/assets. The root itself is not tried.
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            // A folder that can't be examined gives false here, so the climb continues.
            if (std::filesystem::is_directory(dir / "assets", error)) return dir / "assets";
        }
    }
    return std::filesystem::path(QR_SOURCE_DIR) / "assets";
}

}  // namespace qr
