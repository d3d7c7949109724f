// The game in a window, as a person plays it: real frame times paced to the display, sound, the keyboard
// and the pointer. It also plays an input script (--script), stops after --seconds of game time or
// --frames frames, and, for measuring start-up, can quit at the first drawn frame of the main menu
// (--exit-at-menu), printing how long that took as JSON.
#pragma once

#include <cstdio>

#include "apps/quillrun/command_line.h"

namespace qr {

class World;

// Returns 0, 1 when no window could be opened or the script met problems, 2 when the script cannot be read.
int RunWindow(World& world, const CommandLine& line, std::FILE* out, std::FILE* err);

}  // namespace qr
