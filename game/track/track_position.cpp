#include "game/track/track_position.h"

#include <cstdint>

#include "game/core/modules.h"
#include "game/track/terrain_controller.h"

namespace qr::TrackPosition {

namespace {

// As the store parses integers: digit by digit, no sign, no checks.
std::int64_t ParseDigits(std::string_view text) {
    std::int64_t result = 0;
    for (char c : text) result = result * 10 + (c - '0');
    return result;
}


}  // namespace

std::string EncodeThousandths(float value) { return std::to_string(Mathf::RoundToInt64(static_cast<double>(value) * 1000.0)); }

float DecodeThousandths(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const double magnitude = static_cast<double>(ParseDigits(text)) / 1000.0;
    return static_cast<float>(negative ? -magnitude : magnitude);
}

void UpdateIndexRunTerrain(TerrainController& controller) {
    const Vec4 point = controller.GetPointRunTerrain();
    const int y = Mathf::RoundToInt(point.y);
    if (y < 0) return;
    Modules::indexTypeTerrain = Mathf::RoundToInt(point.x);
    Modules::indexRunTerrain = y;
    Modules::pointRunTerrain = point.z;
    Modules::pointHeroTerrain = point.w;
    Modules::listCodeTerrain = controller.listCodeTerrain;
    Modules::SaveIndexTypeTerrain();
    Modules::SaveIndexRunTerrain();
    Modules::SavePointRunTerrain();
    Modules::SavePointHeroTerrain();
    Modules::SaveCodeRunTerrain();
}

void UpdateIndexRunTerrain() {
    if (TerrainController* controller = TerrainController::current.Get()) UpdateIndexRunTerrain(*controller);
}

}  // namespace qr::TrackPosition

namespace qr {

void Modules::UpdateIndexRunTerrain() { TrackPosition::UpdateIndexRunTerrain(); }

}  // namespace qr
