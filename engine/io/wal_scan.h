// Reads an SQLite write-ahead log ("<db>-wal") the way SQLite recovers it, without SQLite: the header, then
// frame after frame while each carries the header's salts and a good running checksum. The save store looks
// before it opens a file, because SQLite drops whatever follows a bad frame without a word.
//
// What counts as damage: a log whose header is unreadable while frames follow it, or a complete frame of the
// current log (the header's salts) whose checksum fails. Not damage: a frame cut short by the end of the
// file, or a run of frames without a commit at the end (both are a write killed mid-way, whose data was never
// flushed), and frames of an earlier log with other salts (left behind when the log restarted).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace qr {

struct WalScan {
    bool present = false;               // a file longer than its 32-byte header
    bool damaged = false;               // see above; `detail` says where
    std::uint32_t pageSize = 0;         // from the header (0 when it is unreadable)
    std::uint64_t framesRecovered = 0;  // frames up to and with the last good commit: what SQLite replays
    std::uint64_t framesInFile = 0;     // complete frames the file has room for
    std::string detail;                 // a short readable account
};

// Reads at most the whole file, one frame at a time. A file that cannot be read reads as not present.
WalScan ScanWal(const std::filesystem::path& wal);

}  // namespace qr
