// The desktop device's identifier file: where the system has no machine id, a random id is kept in the data
// folder. Its loss re-keys every scrambled saved value (they then read as missing), so it is written whole
// or not at all and a good file is never written over.
#pragma once

#include <filesystem>
#include <string>

namespace qr {

// The id in `file`, made and kept there when there is none.
//  - a good file (at least 16 lowercase hex digits on its first line) is read and never rewritten;
//  - no file: a new id is written atomically; if another game made one meanwhile, that one is used;
//  - an empty or garbled file cannot give the old id back: it is replaced (atomically) with a new one;
//  - a file that exists but cannot be read (no permission, a folder) is left alone: the id is this
//    session's only.
// Every case but the first two logs a warning.
std::string LoadOrCreateDeviceIdFile(const std::filesystem::path& file);

}  // namespace qr
