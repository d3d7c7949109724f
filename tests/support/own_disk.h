// A disk of its own for tests of full and read-only disks: a small tmpfs mounted in a forked child that has a
// mount namespace of its own, so the mount vanishes with the child whatever happens in it. Mounting needs
// root (CI runs as root); elsewhere the run reports `unavailable` and the test skips.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>

namespace qr::testing {

struct OwnDisk {
    std::size_t bytes = std::size_t{1} << 20;
    bool readOnly = false;
};

enum class OwnDiskRun { passed, failed, unavailable };

// Mounts `disk` at `dir` (an existing folder) in a child process and runs `body` there. GoogleTest checks in
// `body` work as usual: their messages print as they fail, and any failure makes the result `failed`.
// Programs the body starts see the same mount.
OwnDiskRun RunOnOwnDisk(const std::filesystem::path& dir, OwnDisk disk, const std::function<void()>& body);

}  // namespace qr::testing
