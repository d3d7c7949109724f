// IRaceRoom: the online race's room as the runner reaches it: leaving after a crash in a race and resetting
// the room at the end of one.
#pragma once

#include <string_view>

namespace qr {

class IRaceRoom {
  public:
    static constexpr std::string_view kServiceName = "race room";
    virtual ~IRaceRoom() = default;

    // Back to no room, ready for the next search (ResetRoom).
    virtual void ResetRoom() = 0;
    // Leaves the room after the local runner crashed in a race: the other side wins.
    virtual void LeaveRoom() = 0;
};

}  // namespace qr
