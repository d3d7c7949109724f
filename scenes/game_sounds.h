// The resource list's sounds: every clip the game plays, made once per process, handed to the shared
// state record by name, and the pool of sound-effect voices that lives across scene switches.
#pragma once

#include <string_view>

#include "game/state/sound_clips.h"

namespace qr {

class World;

// One of the game's sounds by name ("EatCoin", "EatItem", "EatKey", "Horn", "audioButton", ...), made on
// first use; null for a name that is none.
AudioClipHandle GameSound(std::string_view name);

// Safe to call again (a main scene loaded on its own calls it too): clips and voices are made once.
void InstallGameSounds(World& world);

}  // namespace qr
