// The one-line JSON summary a headless run prints at its end: where the game stands and how far the
// track has streamed. Bots and end-to-end tests read it.
#pragma once

#include <string>

namespace qr {

class World;

std::string RunSummaryJson(const World& world);
const char* StatusGameName(int statusGame);

}  // namespace qr
