// A run of the whole game without a window: the loading scene, then the main scene, driven by an optional
// input script, until the script ends, a game-time limit or a frame limit. Prints the JSON summary.
#pragma once

#include <cstdio>

#include "apps/quillrun/command_line.h"

namespace qr {

class World;

// Registers the scenes, plays `line.script` (if any) and steps frames of 1/60 s. Returns the exit code:
// 0, 1 when the script met problems on the way, 2 when the script cannot be read.
int RunHeadless(World& world, const CommandLine& line, std::FILE* out, std::FILE* err);

}  // namespace qr
