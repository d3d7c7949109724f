// Starting a helper program of the desktop (the browser opener, the user's service manager) without a
// shell: the program and its arguments are passed as they are, so no text from the game or the player can
// become part of a command. Children that were started and not waited for are reaped later, never left.
#pragma once

#include <string>
#include <vector>

namespace qr {

// Whether a program of that name is found on PATH (or is an executable path).
bool ProgramAvailable(const std::string& program);
// Starts `argv[0]` (looked up on PATH) with the arguments and returns at once; false when it could not
// start. Its output goes nowhere.
bool LaunchDetached(const std::vector<std::string>& argv);
// Starts it and waits for its end: its exit status, or -1 when it could not start or was killed.
int RunAndWait(const std::vector<std::string>& argv);

}  // namespace qr
