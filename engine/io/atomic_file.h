// Small files written whole or not at all: the text goes to a temporary file in the same folder, is synced,
// and only then takes the file's name, and the folder is synced too. A crash, a kill or a full disk at any
// moment leaves either the old file or the new one, never an empty or half-written file.
#pragma once

#include <filesystem>
#include <string_view>

#include "engine/io/result.h"

namespace qr {

// Puts `contents` in place of whatever `file` held.
Status ReplaceFileAtomically(const std::filesystem::path& file, std::string_view contents);

// Creates `file` with `contents` only when there is no such file yet, so of two processes creating it at
// once the first one wins and the other reads its file. True when this call created it, false when a file
// was already there (it is left as it is).
Result<bool> CreateFileAtomically(const std::filesystem::path& file, std::string_view contents);

}  // namespace qr
