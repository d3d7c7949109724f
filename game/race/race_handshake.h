// RaceHandshake: which race message a device takes, from whom and when. The room service already refuses
// the master-only calls from anyone else; this is the receiver's own check, so that a peer speaking to a
// different service, or one that repeats itself, can neither kick the master, start a run mid-run nor make
// extra live-picture objects.
//
//   AskJoinRoom     to the master, from the other member, once, before the start
//   SendJoinRoom    from the master, before the start
//   SendKickPlayer  from the master, before the start
//   SendSyncAvatar  from the other member, once (SendNullAvatar counts as its avatar)
//   SendSyncServer  from the master to the other member, once, before the start
//   SendSyncClient  to the master, from the other member, once, after the master sent SendSyncServer
//   SendStartGame   from the master (itself included), once, after the step before it on this device
//
// The steps of the start, in order: master: none -> serverSent (SendSyncServer went out) -> startSent
// (SendSyncClient came, SendStartGame went out) -> started; the other member: none -> serverBound
// (SendSyncServer came, SendSyncClient went out) -> started.
#pragma once

#include <string_view>

#include "game/platform/multiplayer_client.h"

namespace qr {

enum class RaceMessage {
    AskJoinRoom,
    SendJoinRoom,
    SendKickPlayer,
    SendSyncAvatar,
    SendNullAvatar,
    SendSyncServer,
    SendSyncClient,
    SendStartGame,
};

// The message named `method`; false for a name that is none of the eight.
bool ParseRaceMessage(std::string_view method, RaceMessage& out);
std::string_view RaceMessageName(RaceMessage message);

class RaceHandshake {
  public:
    enum class Step { none, serverSent, serverBound, startSent, started };

    // Who is who in the room when a message comes.
    struct Roles {
        PlayerNumber local = 0;
        PlayerNumber master = 0;
        bool senderInRoom = false;  // the sender is a player of the room (the local player included)
    };

    // Whether `message` from `sender` is taken now; a taken message moves the step where it says so.
    // On a refusal `why` says what was wrong (for the log).
    bool Accept(RaceMessage message, PlayerNumber sender, const Roles& roles, std::string_view& why);
    // The local device sent a step of the start (SendSyncServer or SendStartGame as the master).
    void Sent(RaceMessage message);
    // A new room, or none.
    void Reset() { *this = {}; }

    Step step() const { return step_; }
    bool beforeStart() const { return step_ == Step::none; }
    bool started() const { return step_ == Step::started; }

  private:
    Step step_ = Step::none;
    bool askedToJoin_ = false;
    bool avatarCame_ = false;
};

}  // namespace qr
