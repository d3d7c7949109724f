/*
 * Loads the script before touching the world's ScriptPlayer, so a failed load starts nothing and
 * leaves `player` null, which callers test before using it.
 */
#include "apps/quillrun/script_start.h"

#include "engine/core/world.h"
#include "game/automation/script_input.h"

namespace qr {

bool StartScriptFile(World& world, const std::string& path, std::FILE* err, ScriptPlayer*& player) {
    player = nullptr;
    if (path.empty()) return true;
    std::string error;
    auto script = LoadScriptFile(path, error);
    if (!script) {
        std::fprintf(err, "quillrun: %s\n", error.c_str());
        return false;
    }
    player = &world.System<ScriptPlayer>();
    player->Play(std::move(*script));
    return true;
}

}  // namespace qr
