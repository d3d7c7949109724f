// The resource list's sounds: every clip the game plays, made once per process, handed to the shared
// state record by name, and the pool of sound-effect voices that lives across scene switches.
#pragma once

namespace qr {

class World;

// Safe to call again (a main scene loaded on its own calls it too): clips and voices are made once.
void InstallGameSounds(World& world);

}  // namespace qr
