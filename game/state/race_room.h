// IRaceRoom: the online race's room as the runner reaches it: leaving the room when the local run of a race
// ends (a crash or a fall off the track) and resetting the room. The race's NetworkMagnager provides it.
#pragma once

#include <string_view>

namespace qr {

class IRaceRoom {
  public:
    static constexpr std::string_view kServiceName = "race room";
    virtual ~IRaceRoom() = default;

    // Back to no room, ready for the next search (ResetRoom).
    virtual void ResetRoom() = 0;
    // The local run of a race ended (a crash, a fall): the local player loses now and leaves the room, so
    // the other side wins.
    virtual void LeaveRoom() = 0;
};

}  // namespace qr
