/*
 * Decides whether a race message that reached this device may act now, and maps message names to
 * enum values and back. Accept looks at the sender's role, then at the step or a once-only flag,
 * and changes that state only on a path that returns true, so a refused message leaves the
 * handshake as it was. Accept moves the step for messages that come in, Sent for those the master
 * sends out. The master has to report its sends through Sent, or the answer to them is refused as
 * out of order.
 */
#include "game/race/race_handshake.h"

#include <array>
#include <utility>

namespace qr {
namespace {

// Both lookups walk this one table, so a new message needs a row here and a larger count.
constexpr std::array<std::pair<std::string_view, RaceMessage>, 8> kNames{{
    {"AskJoinRoom", RaceMessage::AskJoinRoom},
    {"SendJoinRoom", RaceMessage::SendJoinRoom},
    {"SendKickPlayer", RaceMessage::SendKickPlayer},
    {"SendSyncAvatar", RaceMessage::SendSyncAvatar},
    {"SendNullAvatar", RaceMessage::SendNullAvatar},
    {"SendSyncServer", RaceMessage::SendSyncServer},
    {"SendSyncClient", RaceMessage::SendSyncClient},
    {"SendStartGame", RaceMessage::SendStartGame},
}};

}  // namespace

// The match is exact, case included. On false, out keeps its old value, so test the result first.
bool ParseRaceMessage(std::string_view method, RaceMessage& out) {
    for (const auto& [name, message] : kNames)
        if (name == method) {
            out = message;
            return true;
        }
    return false;
}

std::string_view RaceMessageName(RaceMessage message) {
    for (const auto& [name, value] : kNames)
        if (value == message) return name;
    return "?";
}

bool RaceHandshake::Accept(RaceMessage message, PlayerNumber sender, const Roles& roles,
                           std::string_view& why) {
    // Player number 0 stands for nobody: without the last test, sender 0 would pass as master
    // while no master is known.
    const bool fromMaster = roles.senderInRoom && sender == roles.master && roles.master != 0;
    const bool fromOther = roles.senderInRoom && sender != roles.local && sender != 0;
    const bool localIsMaster = roles.local != 0 && roles.local == roles.master;
    auto refuse = [&why](std::string_view reason) {
        why = reason;
        return false;
    };
    // Everything but the start is between the two players: a call of this device to itself is not one.
    if (message != RaceMessage::SendStartGame && sender == roles.local) return refuse("sent by this player");
    switch (message) {
        case RaceMessage::AskJoinRoom:
            if (!localIsMaster) return refuse("this player is not the master");
            if (!fromOther) return refuse("not from the other player of the room");
            if (!beforeStart()) return refuse("the race has started");
            if (askedToJoin_) return refuse("already asked");
            askedToJoin_ = true;
            return true;
        case RaceMessage::SendJoinRoom:
        case RaceMessage::SendKickPlayer:
            if (!fromMaster) return refuse("not from the master");
            if (!beforeStart()) return refuse("the race has started");
            return true;
        case RaceMessage::SendSyncAvatar:
        case RaceMessage::SendNullAvatar:
            if (!fromOther) return refuse("not from the other player of the room");
            // Both avatar messages share one flag, so a picture after a null avatar is refused
            // too. No step is tested: an avatar may still come once the start is under way.
            if (avatarCame_) return refuse("the avatar already came");
            avatarCame_ = true;
            return true;
        case RaceMessage::SendSyncServer:
            if (localIsMaster) return refuse("this player is the master");
            if (!fromMaster) return refuse("not from the master");
            if (step_ != Step::none) return refuse("out of order");
            step_ = Step::serverBound;
            return true;
        case RaceMessage::SendSyncClient:
            if (!localIsMaster) return refuse("this player is not the master");
            if (!fromOther) return refuse("not from the other player of the room");
            // A repeated SendSyncClient fails here once Sent has moved the step on to startSent.
            if (step_ != Step::serverSent) return refuse("out of order");
            // The master sends SendStartGame at once; Sent() records it.
            return true;
        case RaceMessage::SendStartGame:
            if (!fromMaster) return refuse("not from the master");
            if (step_ != (localIsMaster ? Step::startSent : Step::serverBound)) return refuse("out of order");
            step_ = Step::started;
            return true;
    }
    // Reached only by a value outside the enum's eight, since each case returns.
    return refuse("unknown message");
}

void RaceHandshake::Sent(RaceMessage message) {
    // Each step is taken only from the one before it, so a repeated or early call changes nothing.
    if (message == RaceMessage::SendSyncServer && step_ == Step::none) step_ = Step::serverSent;
    if (message == RaceMessage::SendStartGame && step_ == Step::serverSent) step_ = Step::startSent;
}

}  // namespace qr
