// Runs a shell command (the real game binary, in end-to-end tests) and collects what it printed.
#pragma once

#include <string>

namespace qr::testing {

struct CommandOutcome {
    int exitCode = -1;   // -1 when the command could not start or did not exit normally
    std::string output;  // what the command wrote to the pipe (redirect stderr in the command to keep it)
};

CommandOutcome RunCommand(const std::string& command);

}  // namespace qr::testing
