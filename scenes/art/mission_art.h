// The looks of the mission items and the challenge letters: the eight item kinds a mission can ask for
// (each a token model on the track and an icon in the box and the panel) and one letter tile per letter
// A..Z. Names follow the catalogue in game/state/mission_records.h.
#pragma once

#include <string>

#include "engine/render/mesh.h"
#include "game/state/mission_records.h"

namespace qr::ui {
class SpriteAtlas;
}

namespace qr::art {

// Template and icon names of mission item `kind` (0..kMissionItemKinds-1) and of letter `letter`.
std::string MissionTokenName(int kind);    // "MissionToken3"
std::string MissionIconName(int kind);     // "IconMission3"
std::string LetterTokenName(char letter);  // "LetterTokenA"

// Token models: about 1.5 units across, facing the hero (-z), like the other pickups.
MeshHandle MissionTokenMesh(int kind);
MeshHandle LetterTokenMesh(char letter);

// The eight item icons.
void RegisterMissionSprites(ui::SpriteAtlas& atlas);

}  // namespace qr::art
