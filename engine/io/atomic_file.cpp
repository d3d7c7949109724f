/*
 * Writes whole files so that a reader finds either the old state or the full new contents, never a
 * partial file. Both public functions fill and sync a temporary file first, then give it the final
 * name, by rename to replace or by link to create, and finally sync the folder.
 */
#include "engine/io/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace qr {
namespace {

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// A synced temporary file beside `file` holding `contents`; its path goes to `temp`.
Status WriteTemporary(const std::filesystem::path& file, std::string_view contents, std::string& temp) {
    // The temporary shares the folder because rename and link cannot cross file systems. mkostemp
    // overwrites the X characters in place, so `temp` ends up with the real path.
    temp = file.string() + ".tmp-XXXXXX";
    const int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return Status::Failure("cannot create a file beside " + file.string() + ": " + ErrnoText(errno));
    std::size_t written = 0;
    int error = 0;
    while (written < contents.size()) {
        const ssize_t n = write(fd, contents.data() + written, contents.size() - written);
        // A signal interrupted the call before anything was written, so it is tried again. Short
        // writes simply continue from `written`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // Data must reach the disk before the file gets its final name. The first error is the one
    // reported.
    if (error == 0 && fsync(fd) != 0) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return {};
    unlink(temp.c_str());
    return Status::Failure("cannot write " + file.string() + ": " + ErrnoText(error));
}

// Makes the new name durable: a rename is only kept across a power cut once its folder is synced.
void SyncFolderOf(const std::filesystem::path& file) {
    // A bare file name has no parent path, so the current folder is used.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)fsync(fd);
    close(fd);
}

}  // namespace

Status ReplaceFileAtomically(const std::filesystem::path& file, std::string_view contents) {
    std::string temp;
    if (Status written = WriteTemporary(file, contents, temp); !written.Ok()) return written;
    if (rename(temp.c_str(), file.c_str()) != 0) {
        // Saved first, since unlink may change errno.
        const int error = errno;
        unlink(temp.c_str());
        return Status::Failure("cannot put " + file.string() + " in place: " + ErrnoText(error));
    }
    SyncFolderOf(file);
    return {};
}

Result<bool> CreateFileAtomically(const std::filesystem::path& file, std::string_view contents) {
    std::string temp;
    if (Status written = WriteTemporary(file, contents, temp); !written.Ok())
        return Result<bool>::Failure(written.Error());
    // link() never replaces: it fails with EEXIST when the name is taken.
    const int linked = link(temp.c_str(), file.c_str());
    const int error = linked == 0 ? 0 : errno;
    // Needed on success too: the file then has two names, and removing this one leaves the
    // contents under the other.
    unlink(temp.c_str());
    // A name already taken is a normal answer, not a failure, and the existing file is untouched.
    if (error == EEXIST) return false;
    if (error != 0) return Result<bool>::Failure("cannot create " + file.string() + ": " + ErrnoText(error));
    SyncFolderOf(file);
    return true;
}

}  // namespace qr
