// The score client against a loopback server that records what it receives: the fields in order, the
// exact "Done" rule, the race counters (saved, taken away only by what a successful post carried, never
// below 0, never carried by two posts at once), no post without a device identifier, and the wait loop.
#include <atomic>
#include <string>
#include <thread>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/services/request_wait.h"
#include "game/services/score_client.h"
#include "game/services/web_requests.h"
#include "tests/game/services/services_fixture.h"
#include "tests/support/loopback_http_server.h"

namespace qr {
namespace {

using qr::testing::CannedReply;
using qr::testing::HttpRequestSeen;
using qr::testing::LoopbackHttpServer;

// Runs the client's routines on an object of the test world.
class Runner : public Component {};

// Routines need a component to run on, so each test starts them on this runner, and they advance
// as the world is stepped.
class ScoreClientTest : public qr::testing::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        runner = world.CreateObject("Runner")->AddComponent<Runner>();
    }
    Runner* runner = nullptr;
};

TEST_F(ScoreClientTest, ThePostSendsTheGamesFieldsInOrder) {
    LoopbackHttpServer server([](const HttpRequestSeen&) { return CannedReply{200, "Done"}; });
    UseServer(server.Url("/"));
    Modules::profile.totalScore = 1520.5f;  // halves to even: 1520
    Modules::profile.codeCountry = "FR";
    Modules::social.fbName = "Ann Lee";
    // Clears all three race counters, so that "lose" and "fail" go out as 0 and only the win set
    // next is carried.
    Modules::race = {};
    Modules::race.winNow = 2;
    bool statusPost = false;
    // The routine keeps a reference to statusPost and writes to it in a later step, so the
    // variable must live until the post has ended.
    runner->StartCoroutine(ScoreClient::PostScore(world, statusPost));
    ASSERT_TRUE(StepUntil([&] { return statusPost; }));
    ASSERT_EQ(server.RequestCount(), 1u);
    const HttpRequestSeen seen = server.Requests()[0];
    EXPECT_EQ(seen.target, "/PostScoreQR.php");
    // The body is compared as one string, which fixes the order of the fields as well as their
    // values. The space in "Ann Lee" is form-encoded as "+".
    EXPECT_EQ(seen.body, "table=useZephtrack&idUser=" + device.device.id +
                             "&name=Ann+Lee&avatar=Null&score=1520&country=FR&win=2&lose=0&fail=0");
    EXPECT_EQ(Modules::race.winNow, 0);
}

TEST_F(ScoreClientTest, OnlyExactlyDoneIsASuccess) {
    struct Case {
        int status;
        const char* reply;
        bool done;
    };
    // Both conditions are needed: "Done" with status 500 fails, and so does status 200 with
    // another case or a trailing line end, because the reply is compared untrimmed.
    for (const Case& c : {Case{200, "Done", true}, Case{200, "done", false}, Case{200, "Done\n", false},
                          Case{200, "Done\r\n", false}, Case{200, "", false}, Case{500, "Done", false},
                          Case{429, "Too many requests: try again in 5 s", false}}) {
        SCOPED_TRACE(c.reply);
        LoopbackHttpServer server([&](const HttpRequestSeen&) { return CannedReply{c.status, c.reply}; });
        UseServer(server.Url("/"));
        // Three different values, so that a counter cleared or restored in place of another would
        // show.
        Modules::race.winNow = 1;
        Modules::race.loseNow = 2;
        Modules::race.failNow = 3;
        // Starts as the opposite of the expected result, so a post that ended without writing the
        // flag would fail the check.
        bool statusPost = !c.done;
        bool finished = false;
        // The status cannot tell a failed post from one still running, so a wrapper sets a second
        // flag once PostScore has returned. The lambda takes parameters instead of captures: the
        // lambda object is a temporary, gone before the routine resumes, and captures would go
        // with it.
        runner->StartCoroutine([](World& w, bool& status, bool& end) -> Routine {
            co_await ScoreClient::PostScore(w, status);
            end = true;
        }(world, statusPost, finished));
        ASSERT_TRUE(StepUntil([&] { return finished; }));
        EXPECT_EQ(statusPost, c.done);
        EXPECT_EQ(Modules::race.winNow, c.done ? 0 : 1);
        EXPECT_EQ(Modules::race.loseNow, c.done ? 0 : 2);
        EXPECT_EQ(Modules::race.failNow, c.done ? 0 : 3);
    }
}

// Races that end while a post is in flight stay counted, and a second post started meanwhile carries only
// what the first does not.
TEST_F(ScoreClientTest, ADoneTakesAwayOnlyWhatThatPostCarried) {
    // Keeps both posts in flight together until the counters have been changed and both carried
    // values have been read.
    std::atomic<bool> release{false};
    LoopbackHttpServer server([&](const HttpRequestSeen&) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return CannedReply{200, "Done"};
    });
    UseServer(server.Url("/"));
    Modules::race.winNow = 3;
    ScorePost first = ScoreClient::StartPost(world);
    EXPECT_EQ(first.carried().win, 3);
    Modules::race.winNow += 1;  // a race won while the post is on its way
    Modules::race.loseNow = 1;
    // Four wins are counted by now and three are in flight with the first post, so this one
    // carries 4 - 3 = 1. The loss came after the first post started, so it is carried here.
    ScorePost second = ScoreClient::StartPost(world);
    EXPECT_EQ(second.carried().win, 1) << "the first post's three wins are not sent again";
    EXPECT_EQ(second.carried().lose, 1);
    release = true;
    ASSERT_TRUE(StepUntil([&] { return first.request()->IsDone() && second.request()->IsDone(); }));
    // Takes away the three wins this post carried, 4 - 3 = 1, and no losses, since it carried
    // none. Clearing the counters instead would lose the win and the loss that came in meanwhile.
    EXPECT_TRUE(ScoreClient::FinishPost(first));
    EXPECT_EQ(Modules::race.winNow, 1);
    EXPECT_EQ(Modules::race.loseNow, 1);
    Modules::race.winNow = 0;  // the counters were reset elsewhere meanwhile: never below 0
    // This post carried one win and one loss: the win would take the counter from 0 to -1 and is
    // held at 0, while the loss goes from 1 to 0.
    EXPECT_TRUE(ScoreClient::FinishPost(second));
    EXPECT_EQ(Modules::race.winNow, 0);
    EXPECT_EQ(Modules::race.loseNow, 0);
    EXPECT_EQ(SaveLoadData::LoadData("SaveRaceNow", true), "0;0;0");
    // A finished post no longer counts as in flight; if it did, later posts would hold back races
    // that nobody is sending.
    EXPECT_EQ(ScoreClient::InFlight().win, 0);
}

TEST_F(ScoreClientTest, AFailedOrAbandonedPostLeavesItsCountersToTheNext) {
    LoopbackHttpServer server([](const HttpRequestSeen&) { return CannedReply{503, "busy"}; });
    UseServer(server.Url("/"));
    Modules::race.failNow = 2;
    {
        // Goes out of scope without FinishPost. Destroying the post is what gives its two fails
        // back, so the in-flight count falls from 2 to 0 after the block.
        ScorePost abandoned = ScoreClient::StartPost(world);
        EXPECT_EQ(ScoreClient::InFlight().fail, 2);
    }
    EXPECT_EQ(ScoreClient::InFlight().fail, 0);
    ScorePost failed = ScoreClient::StartPost(world);
    EXPECT_EQ(failed.carried().fail, 2);
    ASSERT_TRUE(StepUntil([&] { return failed.request()->IsDone(); }));
    EXPECT_FALSE(ScoreClient::FinishPost(failed));
    EXPECT_EQ(Modules::race.failNow, 2);
    // The failed post object is still alive here, so it is FinishPost, not the destructor, that
    // has freed its fails. The counter is still 2 with none in flight, so the next post carries
    // both.
    EXPECT_EQ(ScoreClient::StartPost(world).carried().fail, 2);
}

TEST_F(ScoreClientTest, NoDeviceIdentifierSendsNothingButLetsThePageGoOn) {
    LoopbackHttpServer server([](const HttpRequestSeen&) { return CannedReply{200, "Done"}; });
    UseServer(server.Url("/"));
    device.device.id = "Null";
    bool statusPost = false;
    runner->StartCoroutine(ScoreClient::PostScore(world, statusPost));
    // Read before any step of the world: with no identifier the routine ends within StartCoroutine
    // itself, and reports success so that the page goes on to its lists.
    EXPECT_TRUE(statusPost);
    world.Step(0.1f);
    EXPECT_EQ(server.RequestCount(), 0u);
}

// A game with no score server configured sends nothing anywhere: every exchange reads as no reply.
TEST_F(ScoreClientTest, WithNoServerNothingIsSent) {
    ASSERT_TRUE(Modules::links.scoreServer.empty());
    // Both results start with values the routines must overwrite: the status has to turn false and
    // the reply has to become empty, not just stay as they were.
    bool statusPost = true;
    std::string reply = "unset";
    runner->StartCoroutine(ScoreClient::PostScore(world, statusPost));
    runner->StartCoroutine(ScoreClient::LoadList(world, ScoreList::country, reply));
    world.Step(0.1f);
    EXPECT_FALSE(statusPost);
    EXPECT_EQ(reply, "");
    EXPECT_EQ(world.System<WebRequests>().text().InFlight(), 0u);
}

TEST_F(ScoreClientTest, ListsAndRecordsAskWithTheirOwnForms) {
    // Echoes the path back as the reply, so each output string shows which address its routine
    // asked.
    LoopbackHttpServer server([](const HttpRequestSeen& r) { return CannedReply{200, r.target}; });
    UseServer(server.Url("/"));
    // An empty country goes out as "Null" in the country form, so the field is sent even when no
    // country is set.
    Modules::profile.codeCountry = "";
    std::string country, world_, races, mission, challenge;
    runner->StartCoroutine(ScoreClient::LoadList(world, ScoreList::country, country));
    runner->StartCoroutine(ScoreClient::LoadList(world, ScoreList::world, world_));
    runner->StartCoroutine(ScoreClient::LoadList(world, ScoreList::multiplayer, races));
    runner->StartCoroutine(ScoreClient::LoadRecord(world, RecordTable::missions, 0.1f, 10, mission));
    runner->StartCoroutine(ScoreClient::LoadRecord(world, RecordTable::challenge, 0.1f, 10, challenge));
    // The five routines run side by side and their replies may come in a different order, so all
    // five are awaited before the checks.
    ASSERT_TRUE(StepUntil([&] {
        return !challenge.empty() && !mission.empty() && !races.empty() && !world_.empty() &&
               !country.empty();
    }));
    EXPECT_EQ(country, "/GetScoreCountryQR.php");
    EXPECT_EQ(world_, "/GetScoreQR.php");
    EXPECT_EQ(races, "/GetDataMultiplayerQR.php");
    EXPECT_EQ(mission, "/GetMissions.php");
    EXPECT_EQ(challenge, "/GetChallenge.php");
    // Keyed by path because the order in which the server sees the requests is not fixed.
    std::map<std::string, std::string> bodies;
    for (const HttpRequestSeen& r : server.Requests())
        bodies[r.target] = r.body;
    EXPECT_EQ(bodies["/GetScoreCountryQR.php"], "table=useZephtrack&limit=30&country=Null");
    EXPECT_EQ(bodies["/GetScoreQR.php"], "table=useZephtrack&limit=30");
    EXPECT_EQ(bodies["/GetDataMultiplayerQR.php"], "table=useZephtrack&limit=30");
    EXPECT_EQ(bodies["/GetMissions.php"], "table=MissionsoMav");
    EXPECT_EQ(bodies["/GetChallenge.php"], "table=ChallengeoMav");
}

// The wait counts its checks, not wall time: a reply that comes after a hundred checks is still read.
TEST_F(ScoreClientTest, ARequestStillRunningAfterAHundredChecksIsWaitedFor) {
    std::atomic<bool> release{false};
    LoopbackHttpServer server([&](const HttpRequestSeen&) {
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return CannedReply{200, "M05;d;5;4;0;800"};
    });
    UseServer(server.Url("/"));
    std::string reply;
    bool finished = false;
    runner->StartCoroutine([](World& w, std::string& out, bool& end) -> Routine {
        co_await ScoreClient::LoadRecord(w, RecordTable::missions, 0.1f, 10, out);
        end = true;
    }(world, reply, finished));
    // These steps do not sleep, so 15 s of game time pass in very little real time, and the
    // client's own time limit is not what is being tried here.
    for (int frame = 0; frame < 150; ++frame)
        world.Step(0.1f);  // 15 s of game time: past the hundred checks
    EXPECT_FALSE(finished);
    release = true;
    ASSERT_TRUE(StepUntil([&] { return finished; }));
    EXPECT_EQ(reply, "M05;d;5;4;0;800");
}

// The wait's real limit: a server that never answers fails the request once the client's time is up.
TEST_F(ScoreClientTest, AServerThatNeverAnswersEndsTheWaitWithNoReply) {
    LoopbackHttpServer server([](const HttpRequestSeen&) {
        CannedReply r;
        r.neverAnswer = true;
        return r;
    });
    UseServer(server.Url("/"));
    // Shortens the client's limit to 300 ms so that the request fails soon. The limit runs in real
    // time, not in game time, and is set before LoadList starts its request.
    WebClientSettings quick = WebRequests::TextSettings();
    quick.totalTimeout = std::chrono::milliseconds{300};
    world.System<WebRequests>().text().SetSettings(quick);
    std::string reply = "unset";
    bool finished = false;
    runner->StartCoroutine([](World& w, std::string& out, bool& end) -> Routine {
        co_await ScoreClient::LoadList(w, ScoreList::world, out);
        end = true;
    }(world, reply, finished));
    ASSERT_TRUE(StepUntil([&] { return finished; }, 0.1f, 10));
    // The change from "unset" to empty shows that the failure was written to the output, so a
    // caller reads it as no reply.
    EXPECT_EQ(reply, "");
}

}  // namespace
}  // namespace qr
