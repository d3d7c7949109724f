/*
 * Claims a folder by creating it, opening its lock file and taking an exclusive lock without
 * waiting. Claim() reports the outcome in the returned object's state. Only a ready object owns
 * the open descriptor, and the lock lasts as long as that descriptor, so nothing else may close
 * it. A move hands the descriptor on and leaves the source unclaimed.
 */
#include "engine/io/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

namespace qr {
namespace {

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// What the lock file says about the process holding it (it writes its id there once it has the lock).
std::string HolderText(int fd) {
    char text[32] = {};
    const ssize_t got = pread(fd, text, sizeof text - 1, 0);
    std::string_view id(text, got > 0 ? static_cast<std::size_t>(got) : 0);
    while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
        id.remove_suffix(1);
    // The holder takes the lock before it writes its id, so the file can be empty or hold
    // something else at this moment; the general wording covers that.
    const bool digits = !id.empty() && id.find_first_not_of("0123456789") == std::string_view::npos;
    return digits ? "process " + std::string(id) + " holds it" : "another process holds it";
}

}  // namespace

DataFolder::~DataFolder() {
    Release();
}

DataFolder::DataFolder(DataFolder&& other) noexcept
    : path_(std::move(other.path_)),
      state_(std::exchange(other.state_, State::unclaimed)),
      problem_(std::move(other.problem_)),
      lockFd_(std::exchange(other.lockFd_, -1)) {}

DataFolder& DataFolder::operator=(DataFolder&& other) noexcept {
    if (this != &other) {
        // Drops this object's own claim first; overwriting lockFd_ would leak the descriptor and
        // leave the old folder locked.
        Release();
        path_ = std::move(other.path_);
        state_ = std::exchange(other.state_, State::unclaimed);
        problem_ = std::move(other.problem_);
        lockFd_ = std::exchange(other.lockFd_, -1);
    }
    return *this;
}

void DataFolder::Release() {
    if (lockFd_ >= 0) close(lockFd_);  // closing the last descriptor drops the lock
    // Makes a second call do nothing, instead of closing a descriptor number the system may have
    // reused.
    lockFd_ = -1;
}

DataFolder DataFolder::Claim(const std::filesystem::path& dir) {
    DataFolder folder;
    folder.path_ = dir;
    // Moves `folder` out, so it may only be called as the last step, in a return.
    auto unusable = [&](std::string why) {
        folder.state_ = State::unusable;
        folder.problem_ = std::move(why);
        return std::move(folder);
    };
    if (dir.empty()) return unusable("no folder was given");
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) return unusable(error.message());
    if (!std::filesystem::is_directory(dir, error)) return unusable("it is not a folder");

    const std::filesystem::path lockPath = dir / kLockFileName;
    // No O_TRUNC, because the lock is not held yet and truncating would wipe the holder's id.
    // O_CLOEXEC keeps a program started by exec from inheriting the descriptor and holding the
    // lock after this process ends.
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return unusable("cannot write in it: " + ErrnoText(errno));
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, since the calls below can change errno.
        const int lockError = errno;
        if (lockError == EWOULDBLOCK) {
            folder.state_ = State::inUse;
            folder.problem_ = HolderText(fd);
            close(fd);
            return folder;
        }
        close(fd);
        return unusable("cannot lock it: " + ErrnoText(lockError));
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    // Written only under the lock. Without the truncation, "99\n" over an old "12345\n" would
    // leave "99\n45\n", which HolderText() cannot read as an id.
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        close(fd);
        return unusable("cannot write in it: " + ErrnoText(errno));
    }
    // From here the object closes the descriptor; the failure paths above close it themselves.
    folder.lockFd_ = fd;
    folder.state_ = State::ready;
    return folder;
}

}  // namespace qr
