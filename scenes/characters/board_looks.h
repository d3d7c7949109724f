// The hoverboards "001" to "004": each a deck with its own colours and decoration on glowing hover pads.
// Local space: the deck runs along z, its top at y = kBoardTop, so a board hung on a rider's BoneSkis sits
// under the feet of the riding pose.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/mesh.h"

namespace qr {
class GameObject;
class World;
}  // namespace qr

namespace qr::characters {

inline constexpr float kBoardTop = 0.3f;

// The board codes in catalogue order ("001" first).
const std::vector<std::string>& BoardCodes();
// The deck (lit) and the glowing trims and pads (unlit) of a board; unknown codes get the first board.
MeshHandle BoardDeckMesh(std::string_view idSkis);
MeshHandle BoardGlowMesh(std::string_view idSkis);
// Adds the board's "Model" (deck with a "Glow" child) under `root`; returns the Model object.
GameObject* BuildBoardModel(GameObject& root, std::string_view idSkis);
// Registers "Skis001" ... "Skis004": the board model with its catalogue component (idSkis), its place on
// the runners' BoneSkis (ItemAddHero) and its coin field; points the prop calls at Modules.
void RegisterBoardTemplates(World& world);

}  // namespace qr::characters
