// The saved-values table: every value the game keeps between launches, one row each, with its key, the
// fields it holds, the text a missing or rejected value reads as, and its codec (how the fields become the
// saved text and back, with the range a loaded value must fall in). Modules::LoadDataSave reads the rows
// and Modules::Save writes them, so the loader and the savers cannot drift apart: a new saved value is one
// row. Every row is kept through SaveLoadData (a plain copy beside a scrambled one).
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace qr {

// When a row is read by LoadDataSave, which keeps the order the saved state has always been read in:
// the language adoption, the version check and the day change run between the stages.
enum class LoadStage {
    progress,  // totals, characters, boards, levels, unlocks, the social bonus
    language,  // read by the language step itself
    settings,  // the settings box and the daily counters
    track,     // the saved track position (after the version check)
    guide,     // the tutorial flag
    day,       // read by the day change itself
    missions,  // mission and challenge records (after the day change)
    online,    // race names and win milestones
    never,     // written but not read back at start-up
};

struct SavedValue {
    std::string_view key;
    LoadStage stage = LoadStage::progress;
    // What a missing, tampered or rejected value reads as; always accepted by decode.
    std::string_view fallback;
    // The fields this row holds (most hold one); Modules::Save(field) finds the row by them.
    std::array<const void*, 3> fields{};
    // The fields as the saved text.
    std::string (*encode)() = nullptr;
    // Parses a saved text into the fields; false, and nothing changed, when it is malformed or out of range.
    bool (*decode)(std::string_view text) = nullptr;
};

// Every row, in load order.
std::span<const SavedValue> SavedValuesTable();
// The row holding `field`; null when no row holds it.
const SavedValue* FindSavedValue(const void* field);
// The row saved under `key`; null when there is none.
const SavedValue* FindSavedValue(std::string_view key);

// Reads a row from the store into its fields: a missing or rejected value reads as the fallback.
void LoadSavedValue(const SavedValue& row);
// Writes a row's fields to the store (flushed at once unless a SaveLoadData::Transaction is open).
void StoreSavedValue(const SavedValue& row);

// Whole decimal numbers as the saved values are written: an optional "-" (only when negative values are
// allowed), then 1 to 19 digits, nothing else; false for anything else or a value outside [low, high].
bool ParseWholeNumber(std::string_view text, long long low, long long high, long long& value);

}  // namespace qr
