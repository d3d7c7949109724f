#include "tests/support/own_disk.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace qr::testing {
namespace {

constexpr int kUnavailable = 77;  // the child's exit code when it could not mount

}  // namespace

OwnDiskRun RunOnOwnDisk(const std::filesystem::path& dir, OwnDisk disk, const std::function<void()>& body) {
    std::fflush(nullptr);  // nothing buffered is printed twice
    const pid_t pid = fork();
    if (pid < 0) return OwnDiskRun::unavailable;
    if (pid == 0) {
        // Private propagation first, so the mount is not seen outside this namespace.
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            _exit(kUnavailable);
        const std::string options = "size=" + std::to_string(disk.bytes) + ",mode=0755";
        const unsigned long flags = disk.readOnly ? MS_RDONLY : 0;
        if (mount("tmpfs", dir.c_str(), "tmpfs", flags, options.c_str()) != 0) _exit(kUnavailable);
        body();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);  // no exit handlers: they belong to the parent
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return OwnDiskRun::failed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kUnavailable) return OwnDiskRun::unavailable;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? OwnDiskRun::passed : OwnDiskRun::failed;
}

}  // namespace qr::testing
