// The looks of the game's particle effects, set on the objects the game plays them on: the pickup effects
// of the flying-pickup pools (a spark of gold for a coin, a burst for a power-up, a twinkle as a coin row
// appears), the revival, the board breaking on a hit, the speed lines of a flight and a board's side sparks.
#pragma once

namespace qr {
class GameObject;
}

namespace qr::art {

// A pooled pickup effect's child effects (its PlayParticle starts them).
void DressCoinCollect(GameObject& effect);
void DressItemCollect(GameObject& effect);
void DressCoinAppear(GameObject& effect);
// Starts every particle effect under `effect` from the top (the pools' PlayParticle calls it).
void StartChildEffects(GameObject& effect);

// Effects with their particle system on the object itself (the game plays them by that).
void DressRevival(GameObject& effect);
void DressBoardHit(GameObject& effect);
// Speed lines streaming past the camera; the lines turn to the screen's shape (RotateParticleSpeed).
void DressSpeedLines(GameObject& effect);
// Sparks for one side of a board (a child of the board, on that side).
void DressBoardSparks(GameObject& sparks);

}  // namespace qr::art
