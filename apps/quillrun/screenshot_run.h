// A screenshot run: the whole game drawn offscreen by the real renderer with frames of 1/60 s, driven by
// an input script; every "shot NAME" line of the script saves that frame as DIR/NAME.png.
#pragma once

#include <cstdio>

#include "apps/quillrun/command_line.h"

namespace qr {

class World;

// Returns 0, 1 when the script met problems or a picture could not be saved, 2 when the script cannot be
// read or no offscreen GL context can be made. Prints the saved files and the frame counts as JSON.
int RunScreenshots(World& world, const CommandLine& line, std::FILE* out, std::FILE* err);

}  // namespace qr
