// The race's rules that need no scene: the win milestones, the list helpers of the room's messages, what a
// receiver takes from whom and when, and the live picture's format.
#include <gtest/gtest.h>

#include "game/race/live_frame.h"
#include "game/race/network_magnager.h"
#include "game/race/race_handshake.h"
#include "game/race/race_milestones.h"

namespace qr {
namespace {

TEST(RaceMilestones, EachWinCountsToAHundredAndPaysTheMilestonesWithTheMissedOnes) {
    // The first two numbers are the state before the win, the rest what comes out of it. bonusWin
    // says how many milestones are already paid: 1000 coins at 3 wins, 5000 at 10 and 10000 at 30.
    // From 29 wins with one paid, the total becomes 30 and the two still open pay 5000 + 10000 =
    // 15000.
    const struct {
        int totalWin, bonusWin;
        int coins, newBonus, newTotal, named;
    } cases[] = {
        {0, 0, 0, 0, 1, 0},         // the first win pays nothing
        {2, 0, 1000, 1, 3, 3},      // the 3rd win
        {3, 1, 0, 1, 4, 0},         // past it, already paid
        {9, 0, 6000, 2, 10, 10},    // a first milestone at the 10th pays the 3rd with it
        {9, 1, 5000, 2, 10, 10},    // the 10th after the 3rd
        {29, 1, 15000, 3, 30, 30},  // the 30th with the 10th missed
        {29, 0, 16000, 3, 30, 30},  // all three at once
        {29, 2, 10000, 3, 30, 30},  // the 30th alone
        {40, 3, 0, 3, 41, 0},       // all paid
        {99, 3, 0, 3, 100, 0},      // the hundredth still counts
        {2, 7, 0, 7, 3, 0},         // a saved milestone above any known pays nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.totalWin << " wins, milestone " << c.bonusWin);
        const RaceMilestone m = NextWinMilestone(c.totalWin, c.bonusWin);
        EXPECT_TRUE(m.counted);
        EXPECT_EQ(m.coins, c.coins);
        EXPECT_EQ(m.bonusWin, c.newBonus);
        EXPECT_EQ(m.totalWin, c.newTotal);
        // The number of wins named is the highest milestone reached by this win, even when earlier
        // ones are paid with it, and 0 when nothing is paid.
        EXPECT_EQ(m.winsNamed, c.named);
    }
    // Two milestones are still unpaid here, yet nothing is paid for them: at 100 the win is not
    // counted at all and the total stays where it is.
    const RaceMilestone past = NextWinMilestone(100, 1);
    EXPECT_FALSE(past.counted) << "at 100 wins the milestones stop";
    EXPECT_EQ(past.totalWin, 100);
    EXPECT_EQ(past.coins, 0);
}

TEST(RaceDataArrays, JoinWithoutATrailingSeparatorAndSplitKeepingEmptyPieces) {
    using N = NetworkMagnager;
    // Splitting undoes joining except for an empty list: it joins to "", which splits into one
    // empty piece. A text with n separators gives n + 1 pieces, so "a;" gives two.
    EXPECT_EQ(N::ImportDataArray({"Anna", "Bo"}, ";"), "Anna;Bo");
    EXPECT_EQ(N::ImportDataArray({}, ";"), "");
    EXPECT_EQ(N::ImportDataArray({"solo"}, ";"), "solo");
    EXPECT_EQ(N::ExportDataArray("a;;b", ";"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(N::ExportDataArray("", ";"), (std::vector<std::string>{""}));
    EXPECT_EQ(N::ExportDataArray("a,b;c", ",;"), (std::vector<std::string>{"a", "b", "c"}))
        << "any of the separators";
    EXPECT_EQ(N::ExportDataArray("a;", ";"), (std::vector<std::string>{"a", ""}));
}

// Who may send what: the receiver's side of the start.
TEST(RaceHandshakeTest, EachMessageOnlyFromItsSenderAndEachStepOnceAndInOrder) {
    constexpr PlayerNumber master = 1, joiner = 2, stranger = 7;
    // The roles hold the receiver's own number, the master's number and whether the sender belongs
    // to the room.
    const RaceHandshake::Roles atMaster{master, master, true};
    const RaceHandshake::Roles atJoiner{joiner, master, true};
    const RaceHandshake::Roles fromOutside{joiner, master, false};
    std::string_view why;
    using M = RaceMessage;

    // One object lives through the whole sequence, so the order of these calls is part of the
    // test. A refusal does not use up the step: SendSyncClient is refused here and accepted later,
    // once its turn has come.
    RaceHandshake onMaster;
    EXPECT_FALSE(onMaster.Accept(M::SendKickPlayer, joiner, atMaster, why)) << "only the master kicks";
    EXPECT_FALSE(onMaster.Accept(M::SendStartGame, joiner, atMaster, why));
    EXPECT_FALSE(onMaster.Accept(M::SendSyncClient, joiner, atMaster, why)) << "before SendSyncServer";
    EXPECT_FALSE(onMaster.Accept(M::AskJoinRoom, master, atMaster, why)) << "not from itself";
    EXPECT_TRUE(onMaster.Accept(M::AskJoinRoom, joiner, atMaster, why));
    EXPECT_FALSE(onMaster.Accept(M::AskJoinRoom, joiner, atMaster, why)) << "once";
    // Both avatar messages share one turn, so sending no picture also rules out sending one
    // afterwards.
    EXPECT_TRUE(onMaster.Accept(M::SendNullAvatar, joiner, atMaster, why));
    EXPECT_FALSE(onMaster.Accept(M::SendSyncAvatar, joiner, atMaster, why)) << "one avatar";
    // The master does not receive this message itself, so Sent is what moves its own step on and
    // opens the way for SendSyncClient.
    onMaster.Sent(M::SendSyncServer);
    EXPECT_EQ(onMaster.step(), RaceHandshake::Step::serverSent);
    EXPECT_TRUE(onMaster.Accept(M::SendSyncClient, joiner, atMaster, why));
    EXPECT_FALSE(onMaster.Accept(M::SendStartGame, master, atMaster, why)) << "before it sent the start";
    // Sending the start is not yet the start: the master still has to accept its own message when
    // it comes back, and it does so a single time.
    onMaster.Sent(M::SendStartGame);
    EXPECT_FALSE(onMaster.Accept(M::SendSyncClient, joiner, atMaster, why)) << "once";
    EXPECT_TRUE(onMaster.Accept(M::SendStartGame, master, atMaster, why)) << "its own start, echoed";
    EXPECT_TRUE(onMaster.started());
    EXPECT_FALSE(onMaster.Accept(M::SendStartGame, master, atMaster, why)) << "once";

    RaceHandshake onJoiner;
    EXPECT_FALSE(onJoiner.Accept(M::SendStartGame, master, atJoiner, why)) << "before SendSyncServer";
    EXPECT_FALSE(onJoiner.Accept(M::SendSyncServer, stranger, fromOutside, why)) << "not of the room";
    EXPECT_FALSE(onJoiner.Accept(M::AskJoinRoom, master, atJoiner, why)) << "the joiner is no master";
    EXPECT_TRUE(onJoiner.Accept(M::SendJoinRoom, master, atJoiner, why));
    // An accepted kick leaves the step unchanged, which is why the same object can still take
    // SendSyncServer next.
    EXPECT_TRUE(onJoiner.Accept(M::SendKickPlayer, master, atJoiner, why)) << "a kick before the start";
    EXPECT_TRUE(onJoiner.Accept(M::SendSyncServer, master, atJoiner, why));
    EXPECT_FALSE(onJoiner.Accept(M::SendSyncServer, master, atJoiner, why)) << "once";
    EXPECT_FALSE(onJoiner.Accept(M::SendKickPlayer, master, atJoiner, why)) << "no kick once the start began";
    EXPECT_TRUE(onJoiner.Accept(M::SendStartGame, master, atJoiner, why));
    EXPECT_FALSE(onJoiner.Accept(M::SendJoinRoom, master, atJoiner, why)) << "the race has started";
    // A refusal leaves its reason in why for the caller to report.
    EXPECT_FALSE(why.empty());

    RaceMessage parsed{};
    EXPECT_TRUE(ParseRaceMessage("SendSyncClient", parsed));
    EXPECT_EQ(parsed, M::SendSyncClient);
    EXPECT_FALSE(ParseRaceMessage("SendImage", parsed)) << "the older picture call is not spoken";
}

TEST(LiveFrame, TheViewsBottomLeftRegionGoesOutAsA60x80JpegThatDecodesBack) {
    Image view;
    view.width = 480;
    view.height = 800;
    view.channels = 4;
    // Rows run from the top, so the bottom-left region is rows 720 to 799 and columns 0 to 59.
    // Each pixel has four bytes and the loop sets the first, red; the one at (0, 720) starts at
    // byte 720 * 480 * 4 = 1382400.
    view.pixels.assign(static_cast<std::size_t>(480) * 800 * 4, 0);
    // The bottom-left corner is red, the rest black.
    for (int y = 800 - 80; y < 800; ++y)
        for (int x = 0; x < 60; ++x)
            view.pixels[(static_cast<std::size_t>(y) * 480 + static_cast<std::size_t>(x)) * 4] = 255;
    Image buffer;
    // The buffer is working space lent by the caller. The same one serves the second picture
    // below, whose source has another size.
    auto jpeg = EncodeLiveFrame(view, buffer);
    ASSERT_TRUE(jpeg.Ok()) << jpeg.Error();
    EXPECT_LE(jpeg.Value().size(), kLiveFrameMaxBytes);
    auto back = DecodeLiveFrame(jpeg.Value());
    ASSERT_TRUE(back.Ok()) << back.Error();
    EXPECT_EQ(back.Value().width, 60);
    EXPECT_EQ(back.Value().height, 80);
    // This is the middle of the picture, away from its edges. JPEG does not keep values exactly,
    // so the test asks for a strong red and not for 255.
    EXPECT_GT(back.Value().Pixel(30, 40)[0], 200);
    // The render texture itself (60 x 80) goes out whole.
    Image texture;
    texture.width = 60;
    texture.height = 80;
    texture.channels = 4;
    texture.pixels.assign(60 * 80 * 4, 90);
    EXPECT_TRUE(DecodeLiveFrame(EncodeLiveFrame(texture, buffer).Value()).Ok());
    // No bytes at all must come back as an error result.
    EXPECT_FALSE(DecodeLiveFrame({}).Ok());
}

}  // namespace
}  // namespace qr
