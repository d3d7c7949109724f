// The player's data folder claimed for one game: created when missing, proved writable, and locked for as
// long as the object lives, so a second game started on the same folder stops at once instead of
// overwriting the first one's totals.
//
// The lock is flock(2) on "data.lock" inside the folder, which also holds the holder's process id for
// the message the second game prints. The system drops the lock when the process ends however it ends, so a
// crash never leaves the folder locked; the file itself stays and is harmless.
#pragma once

#include <filesystem>
#include <string>

namespace qr {

class DataFolder {
  public:
    enum class State {
        unclaimed,  // default-constructed, or moved from
        ready,      // created or found, writable, and locked by this object
        inUse,      // another process holds the lock
        unusable,   // not a folder, cannot be created, or cannot be written
    };

    static constexpr const char* kLockFileName = "data.lock";

    DataFolder() = default;
    ~DataFolder();
    DataFolder(DataFolder&& other) noexcept;
    DataFolder& operator=(DataFolder&& other) noexcept;
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // Never throws; the state says how it went and Problem() why.
    static DataFolder Claim(const std::filesystem::path& dir);

    State state() const { return state_; }
    bool Ready() const { return state_ == State::ready; }
    const std::filesystem::path& Path() const { return path_; }
    // A short reason for inUse and unusable ("process 4711 holds it", "not a folder"); empty when ready.
    const std::string& Problem() const { return problem_; }

  private:
    void Release();

    std::filesystem::path path_;
    State state_ = State::unclaimed;
    std::string problem_;
    int lockFd_ = -1;
};

}  // namespace qr
