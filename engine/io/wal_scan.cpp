/*
 * Walks a write-ahead log from its header through its frames, carrying one running checksum along,
 * so a frame is good only if everything before it was. ScanWal checks the header, whose sum seeds
 * the first frame's, and stops at the first frame that is short, foreign or bad. Stored integers
 * are read as big-endian; only the words fed to the checksum follow the order the magic number
 * picks.
 */
#include "engine/io/wal_scan.h"

#include <array>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace qr {
namespace {

constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::uint32_t kMagicLittleEndian = 0x377f0682;  // checksums over little-endian words
constexpr std::uint32_t kMagicBigEndian = 0x377f0683;     // checksums over big-endian words
constexpr std::uint32_t kVersion = 3007000;

std::uint32_t BigEndian32(const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

std::uint32_t LittleEndian32(const unsigned char* p) {
    return std::uint32_t{p[3]} << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// SQLite's running checksum: pairs of 32-bit words, in the byte order the magic number names.
struct Checksum {
    bool bigEndian = false;
    std::uint32_t s1 = 0, s2 = 0;

    void Add(const unsigned char* bytes, std::size_t size) {
        // Takes whole 8-byte pairs and would skip a shorter tail. The callers pass 24, 8 and a
        // power of two from 512 up, so nothing is left over.
        for (std::size_t i = 0; i + 8 <= size; i += 8) {
            const std::uint32_t a = bigEndian ? BigEndian32(bytes + i) : LittleEndian32(bytes + i);
            const std::uint32_t b = bigEndian ? BigEndian32(bytes + i + 4) : LittleEndian32(bytes + i + 4);
            // The order matters, since s2 takes in the s1 just updated; both wrap modulo 2^32.
            // From zero, a = 1 and b = 2 give s1 = 1 and s2 = 3.
            s1 += a + s2;
            s2 += b + s1;
        }
    }
    bool Matches(const unsigned char* stored) const {
        return BigEndian32(stored) == s1 && BigEndian32(stored + 4) == s2;
    }
};

}  // namespace

WalScan ScanWal(const std::filesystem::path& wal) {
    WalScan scan;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(wal, error);
    std::ifstream in(wal, std::ios::binary);
    if (error || !in || size <= kHeaderBytes) return scan;
    scan.present = true;

    std::array<unsigned char, kHeaderBytes> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
        scan.present = false;
        return scan;
    }
    const std::uint32_t magic = BigEndian32(header.data());
    std::uint32_t pageSize = BigEndian32(header.data() + 8);
    if (pageSize == 1) pageSize = 65536;  // how the header writes the largest page size
    Checksum sum;
    sum.bigEndian = magic == kMagicBigEndian;
    sum.Add(header.data(), 24);
    const bool pageSizeOk = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    if ((magic != kMagicLittleEndian && magic != kMagicBigEndian) ||
        BigEndian32(header.data() + 4) != kVersion || !pageSizeOk || !sum.Matches(header.data() + 24)) {
        scan.damaged = true;
        scan.detail = "the log's header is unreadable, so none of its " +
                      std::to_string(size - kHeaderBytes) + " bytes of changes can be used";
        return scan;
    }
    scan.pageSize = pageSize;
    const std::size_t frameBytes = kFrameHeaderBytes + pageSize;
    // With 4096-byte pages a frame takes 4120 bytes, so a 10000-byte file has room for 9968 / 4120
    // = 2 frames, with 1728 bytes over.
    scan.framesInFile = (size - kHeaderBytes) / frameBytes;

    std::vector<unsigned char> frame(frameBytes);
    std::uint64_t index = 0;
    bool unfinished = false;
    for (; index < scan.framesInFile; ++index) {
        if (!in.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frameBytes))) break;
        // Compared before the checksum, so leftovers of another log end the scan without being
        // reported as damage.
        if (std::memcmp(frame.data() + 8, header.data() + 16, 8) != 0) break;  // an earlier log's frame
        Checksum next = sum;
        // The sum covers the frame header's first 8 bytes and the page, skipping the salts and the
        // stored checksum between them.
        next.Add(frame.data(), 8);
        next.Add(frame.data() + kFrameHeaderBytes, pageSize);
        if (BigEndian32(frame.data()) == 0 || !next.Matches(frame.data() + 16)) {
            scan.damaged = true;
            scan.detail = "frame " + std::to_string(index + 1) + " of " + std::to_string(scan.framesInFile) +
                          " fails its checksum; the changes from there on are lost";
            return scan;
        }
        sum = next;
        const bool commit = BigEndian32(frame.data() + 4) != 0;
        // Moves only at a commit: five good frames with one commit, at frame 3, leave this at 3
        // and `unfinished` true.
        if (commit) scan.framesRecovered = index + 1;
        unfinished = !commit;
    }
    if (unfinished || (size - kHeaderBytes) % frameBytes != 0)
        scan.detail = "the last write was cut short (it had not been flushed)";
    return scan;
}

}  // namespace qr
