// Where a session keeps the player's saved state, settled once at start-up from the command line:
//  - the data folder (--data-dir, else the default) is claimed: created, proved writable and locked for
//    the session, so two games on one folder cannot overwrite each other's totals;
//  - a folder another game holds: the session does not start;
//  - a folder that cannot be used (a file, a path under a file, read-only, a name too long): the session
//    plays with a store in memory and says so. Nothing is ever written anywhere else instead;
//  - the autoplay bot keeps its own file in the folder ("autoplay.db"): it plays with a fixed device key and
//    totals of its own, and must never change the player's save. Without --data-dir it plays in memory.
#pragma once

#include <cstdio>

#include "apps/quillrun/command_line.h"
#include "engine/io/data_folder.h"
#include "engine/io/kv_store.h"

namespace qr {

struct SavedData {
    DataFolder folder;    // held for the session; unclaimed when it plays in memory by choice
    KeyValueStore store;  // on the folder's file, or in memory when nothing of the session is kept
};

enum class SavedDataStart { play, refused };

inline constexpr const char* kPlayerSaveFile = "save.db";
inline constexpr const char* kAutoplaySaveFile = "autoplay.db";

// Claims the folder and opens the store in `data`. The messages for the player go to `err`; on `refused`
// the caller exits with a failure.
SavedDataStart OpenSavedData(const CommandLine& line, SavedData& data, std::FILE* err);

}  // namespace qr
