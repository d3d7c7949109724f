/*
 * Starts other programs directly through posix_spawnp and keeps account of their ends.
 * LaunchDetached notes the child's pid in a shared list and returns; RunAndWait blocks until its
 * own child has ended and does not list it. Both first go over the list and collect what has
 * finished, so an ended child can stay a zombie until the next start. The list has no lock, so
 * calls belong on one thread.
 */
#include "game/platform/process_launch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace qr {
namespace {

std::vector<pid_t>& Detached() {
    static std::vector<pid_t> children;
    return children;
}

// Collects the children started earlier that have ended.
void ReapFinished() {
    std::vector<pid_t>& children = Detached();
    for (std::size_t i = 0; i < children.size();) {
        int status = 0;
        // Zero means still running; a pid or an error means there is nothing left to wait for. The
        // last entry fills the gap, so i stays put to check it next.
        if (waitpid(children[i], &status, WNOHANG) != 0) {
            children[i] = children.back();
            children.pop_back();
        } else {
            ++i;
        }
    }
}

bool Spawn(const std::vector<std::string>& argv, pid_t& pid) {
    if (argv.empty() || argv[0].empty()) return false;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // The null ends the list for the spawn; the other pointers borrow the strings of argv, which
    // outlive the call.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The helper's chatter does not belong in the game's output.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int result = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return result == 0;
}

bool IsExecutable(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

bool ProgramAvailable(const std::string& program) {
    if (program.empty()) return false;
    if (program.find('/') != std::string::npos) return IsExecutable(program);
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t end = dirs.find(':');
        // Without a colon end is npos, and substr takes the whole rest.
        const std::string_view dir = dirs.substr(0, end);
        if (!dir.empty() && IsExecutable(std::string(dir) + "/" + program)) return true;
        if (end == std::string_view::npos) break;
        dirs.remove_prefix(end + 1);
    }
    return false;
}

bool LaunchDetached(const std::vector<std::string>& argv) {
    ReapFinished();
    pid_t pid = 0;
    if (!Spawn(argv, pid)) return false;
    Detached().push_back(pid);
    return true;
}

int RunAndWait(const std::vector<std::string>& argv) {
    ReapFinished();
    pid_t pid = 0;
    if (!Spawn(argv, pid)) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // Exit codes run from 0 to 255, so -1 cannot be mistaken for one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace qr
