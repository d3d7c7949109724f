// Loads the --script file and starts it on the world's script player, for the headless and screenshot runs.
#pragma once

#include <cstdio>
#include <string>

namespace qr {

class ScriptPlayer;
class World;

// No path: nothing to play, true with `player` null. A file that cannot be read or parsed: the reason on
// `err` and false.
bool StartScriptFile(World& world, const std::string& path, std::FILE* err, ScriptPlayer*& player);

}  // namespace qr
