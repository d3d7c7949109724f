/*
 * Converts distances to whole-thousandth text and back, and copies the streamer's position into
 * the profile before saving it. The text holds only digits and an optional minus sign, so anything
 * finer than a thousandth is rounded away. The update fills all five profile fields first, then
 * saves them within one transaction; a negative index leaves both the profile and the store as
 * they were.
 */
#include "game/track/track_position.h"

#include <cstdint>

#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/track/terrain_controller.h"

namespace qr::TrackPosition {

namespace {

// As the store parses integers: digit by digit, no sign, no checks.
std::int64_t ParseDigits(std::string_view text) {
    std::int64_t result = 0;
    for (char c : text)
        result = result * 10 + (c - '0');
    return result;
}

}  // namespace

std::string EncodeThousandths(float value) {
    // Widening to double before multiplying avoids float rounding in the product: 1.2346 gives
    // about 1234.6 and is written as 1235.
    return std::to_string(Mathf::RoundToInt64(static_cast<double>(value) * 1000.0));
}

float DecodeThousandths(std::string_view text) {
    // front() needs a character, so emptiness is tested first; empty text decodes to 0.
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const double magnitude = static_cast<double>(ParseDigits(text)) / 1000.0;
    return static_cast<float>(negative ? -magnitude : magnitude);
}

void UpdateIndexRunTerrain(TerrainController& controller) {
    const Vec4 point = controller.GetPointRunTerrain();
    const int y = Mathf::RoundToInt(point.y);
    if (y < 0) return;
    Modules::profile.indexTypeTerrain = Mathf::RoundToInt(point.x);
    Modules::profile.indexRunTerrain = y;
    Modules::profile.pointRunTerrain = point.z;
    Modules::profile.pointHeroTerrain = point.w;
    Modules::profile.listCodeTerrain = controller.listCodeTerrain;
    SaveLoadData::Transaction together;  // the five values describe one position
    Modules::Save(Modules::profile.indexTypeTerrain);
    Modules::Save(Modules::profile.indexRunTerrain);
    Modules::Save(Modules::profile.pointRunTerrain);
    Modules::Save(Modules::profile.pointHeroTerrain);
    Modules::Save(Modules::profile.listCodeTerrain);
}

void UpdateIndexRunTerrain() {
    if (TerrainController* controller = TerrainController::current.Get()) UpdateIndexRunTerrain(*controller);
}

}  // namespace qr::TrackPosition
