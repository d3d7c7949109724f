// Coins, keys and the power-ups, each a small model with its own shape and colour so it reads at a
// glance. Local space: centred on the pickup, about 1.5 units across, facing the hero (-z).
#pragma once

#include "engine/render/mesh.h"
#include "game/state/type_items.h"

namespace qr::art {

// A gold coin whose face lies in the xz plane (axis +y): the visual turns it upright, so that a spin
// about the vertical shows it edge-on and face-on in turn.
MeshHandle CoinMesh();
// The model of a pickup kind; null for the invisible tunnel markers. Coins use CoinMesh.
MeshHandle PickupMesh(TypeItems kind);

}  // namespace qr::art
