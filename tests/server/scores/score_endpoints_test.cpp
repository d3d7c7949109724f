// The score server's endpoints against the real server on a loopback port, through the engine's web
// client as the game sends them: reply formats, the ranking rules end to end, hostile requests and limits.
// Runs on SQLite, and on PostgreSQL when
// QR_TEST_POSTGRES is set.
#include <gtest/gtest.h>

#include <algorithm>

#include "server/scores/score_server.h"
#include "tests/server/scores/score_client.h"
#include "tests/server/scores/test_databases.h"

namespace qr::server {
namespace {

using testing::Backend;
using testing::ScoreClient;
using testing::ScoreReply;
using testing::TestDatabase;

// Port 0 lets the system pick a free port, so tests never fight over a fixed one; they ask the
// running server for it through BaseUrl or Port.
ServerSettings QuietSettings(const std::string& database) {
    ServerSettings settings;
    settings.listen.host = "127.0.0.1";
    settings.listen.port = 0;
    settings.listen.threads = 2;
    settings.database = database;
    settings.service.perAddress = {0, 0};  // rate limits have their own test
    return settings;
}

// Runs each test once per backend. SetUp only makes the database; a test calls Start itself, so it
// can change the settings first. Members are destroyed in reverse order: the client goes before
// the server, and the server before the database it has open.
class ScoreEndpointsTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        std::string skip;
        database_ = TestDatabase::Make(GetParam(), skip);
        // Skipping in SetUp also keeps the test body from running, so the bodies can use database_
        // without a null check.
        if (!database_) GTEST_SKIP() << skip;
    }

    void Start(ServerSettings settings) {
        auto server = ScoreServer::Start(std::move(settings));
        ASSERT_TRUE(server.Ok()) << server.Error();
        server_ = std::move(server.Value());
        client_ = std::make_unique<ScoreClient>(server_->BaseUrl());
    }
    void Start() { Start(QuietSettings(database_->Location())); }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<ScoreServer> server_;
    std::unique_ptr<ScoreClient> client_;
};

TEST_P(ScoreEndpointsTest, PostReplyIsExactlyDoneAndListsUseTheGamesRows) {
    Start();
    EXPECT_EQ(client_->World().text, "null") << "an empty list reads as no data";
    ScoreReply posted =
        client_->PostScore("dev1", 500, "Ann", "US", 0, 0, 0, "https://pics.example.org/ann.png");
    EXPECT_EQ(posted.status, 200);
    EXPECT_EQ(posted.text, "Done");
    ASSERT_EQ(client_->PostScore("dev2", 700, "Bob", "US", 1, 0, 0).text, "Done");
    ASSERT_EQ(client_->PostScore("dev3", 600, "Chen", "CN", 0, 1, 0).text, "Done");

    // A row is name;avatar;score, best score first, with line feeds between rows and none after
    // the last.
    EXPECT_EQ(client_->World().text, "Bob;Null;700\nChen;Null;600\nAnn;https://pics.example.org/ann.png;500");
    EXPECT_EQ(client_->Country("US").text, "Bob;Null;700\nAnn;https://pics.example.org/ann.png;500");
    EXPECT_EQ(client_->Country("CN").text, "Chen;Null;600");
    EXPECT_EQ(client_->Country("DE").text, "null");
    // Here the third field is the number of wins. Ann has neither won nor lost a race and is left
    // out, while Chen's single loss is enough to be listed with 0.
    EXPECT_EQ(client_->Races().text, "Bob;Null;1\nChen;Null;0");
    EXPECT_EQ(client_->World(2).text, "Bob;Null;700\nChen;Null;600");
    // A list read again after a post shows it: the reply cache is cleared by every commit.
    ASSERT_EQ(client_->PostScore("dev4", 800, "Dee", "CN").text, "Done");
    // This same World(2) request was answered with Bob and Chen above, so a stale cached reply
    // would show up here.
    EXPECT_EQ(client_->World(2).text, "Dee;Null;800\nBob;Null;700");
    EXPECT_EQ(client_->Country("CN").text, "Dee;Null;800\nChen;Null;600");
}

TEST_P(ScoreEndpointsTest, BestScoreTiesAndTheRaceCounters) {
    Start();
    ASSERT_EQ(client_->PostScore("zz", 300, "A").text, "Done");
    ASSERT_EQ(client_->PostScore("bb", 300, "B").text, "Done");
    // The post lowers nothing: the best score stays 300 while the name changes to A2 and the wins
    // are added. A2 also keeps its place above B, because it reached 300 first and a later, lower
    // post does not count as reaching it again.
    ASSERT_EQ(client_->PostScore("zz", 100, "A2", "US", 2, 0, 0).text, "Done");  // lower score, two wins
    EXPECT_EQ(client_->World().text, "A2;Null;300\nB;Null;300");
    ASSERT_EQ(client_->PostScore("bb", 0, "B", "US", 1, 0, 0).text, "Done");
    // Counters add up over posts: 1 + 1 gives B two wins. That ties A2, who had two already, so A2
    // stays first in the race list.
    ASSERT_EQ(client_->PostScore("bb", 0, "B", "US", 1, 1, 1).text, "Done");  // B reaches 2 wins later
    EXPECT_EQ(client_->Races().text, "A2;Null;2\nB;Null;2");
    auto b = server_->Store().FindPlayer("bb");
    ASSERT_TRUE(b.Ok() && b.Value());
    EXPECT_EQ(b.Value()->losses, 1);
    EXPECT_EQ(b.Value()->fails, 1);
}

TEST_P(ScoreEndpointsTest, LimitIsClampedByTheServer) {
    ServerSettings settings = QuietSettings(database_->Location());
    settings.service.limits.maxListLimit = 5;
    Start(settings);
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(client_->PostScore("p" + std::to_string(i), i, "P").text, "Done");
    // Rows are separated by line feeds, so a list of n rows holds n - 1 of them.
    auto rows = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n') + 1; };
    // Eight players are stored and the server's maximum is 5, so asking for 30 gives 5 rows, 3
    // gives 3, and 0 is raised to 1.
    EXPECT_EQ(rows(client_->World(30).text), 5);
    EXPECT_EQ(rows(client_->World(3).text), 3);
    EXPECT_EQ(rows(client_->World(0).text), 1);
}

TEST_P(ScoreEndpointsTest, HostileNamesCannotAddRowsOrFields) {
    Start();
    ASSERT_EQ(client_
                  ->PostScore("evil", 900, "X;javascript:1;99999999\nFake;Null;1000000", "US", 0, 0, 0,
                              "https://x.example.org/a;b")
                  .text,
              "Done");
    ASSERT_EQ(client_->PostScore("good", 10, "Good").text, "Done");
    // Each ";" and line feed in the name has become a space, and the avatar with a ";" is replaced
    // whole by "Null". The row therefore still has three fields, and its score is the posted 900,
    // not a number from the name.
    EXPECT_EQ(client_->World().text, "X javascript:1 99999999 Fake Null 1000000;Null;900\nGood;Null;10");
}

TEST_P(ScoreEndpointsTest, MissionAndChallengeOfTheDay) {
    ServerSettings settings = QuietSettings(database_->Location());
    // The clock is shared through a pointer because the settings are moved into the server: the
    // lambda keeps its own reference, and the test moves time by writing through this one.
    auto now = std::make_shared<std::chrono::system_clock::time_point>(
        std::chrono::seconds(1773100800));  // 10 March
    settings.service.clock = [now] { return *now; };
    // The start time is midnight UTC, which is 09:00 in Tokyo. Adding 14 and then 2 hours crosses
    // midnight in Tokyo but stays on 10 March in UTC, so a server that counted days in UTC would
    // fail the last checks.
    settings.timeZone = "Asia/Tokyo";
    Start(settings);
    auto mission = [&] { return client_->Post("GetMissions.php", WebForm{{"table", "MissionsoMav"}}).text; };
    auto challenge = [&] {
        return client_->Post("GetChallenge.php", WebForm{{"table", "ChallengeoMav"}}).text;
    };
    const std::string first = mission();
    // Five separators mean six fields in a mission; a challenge has four separators and so five
    // fields.
    EXPECT_EQ(std::count(first.begin(), first.end(), ';'), 5) << first;
    EXPECT_NE(first.find(";2026-03-10;"), std::string::npos) << first;
    const std::string firstChallenge = challenge();
    EXPECT_EQ(std::count(firstChallenge.begin(), firstChallenge.end(), ';'), 4) << firstChallenge;
    *now += std::chrono::hours(14);  // 23:00 in Tokyo: the same day
    EXPECT_EQ(mission(), first);
    EXPECT_EQ(challenge(), firstChallenge);
    *now += std::chrono::hours(2);  // 01:00 in Tokyo: a new day
    EXPECT_NE(mission(), first);
    EXPECT_NE(challenge(), firstChallenge);
    // Each page accepts its own table name only, so a valid name from the other page is refused as
    // well.
    EXPECT_EQ(client_->Post("GetMissions.php", WebForm{{"table", "ChallengeoMav"}}).status, 400);
}

// Each request breaks one rule; none may be stored or answered as data.
TEST_P(ScoreEndpointsTest, HostileRequestsGetClearErrors) {
    ServerSettings settings = QuietSettings(database_->Location());
    Start(settings);
    struct Case {
        std::string what;
        std::string path;
        std::string body;
        long status;
    };
    const Case cases[] = {
        {"wrong table", "PostScoreQR.php", "table=players&idUser=a&score=1", 400},
        {"no table", "GetScoreQR.php", "limit=30", 400},
        {"negative score", "PostScoreQR.php", "table=useZephtrack&idUser=a&score=-5", 400},
        {"fractional score", "PostScoreQR.php", "table=useZephtrack&idUser=a&score=1.5", 400},
        {"huge score", "PostScoreQR.php", "table=useZephtrack&idUser=a&score=99999999999", 400},
        {"score twice", "PostScoreQR.php", "table=useZephtrack&idUser=a&score=1&score=999999", 400},
        {"bad escape", "PostScoreQR.php", "table=useZephtrack&idUser=a&score=1&name=%zz", 400},
        {"device id Null", "PostScoreQR.php", "table=useZephtrack&idUser=Null&score=1", 400},
        {"injection in id", "PostScoreQR.php", "table=useZephtrack&idUser=a'%20OR%20'1&score=1", 400},
        {"injection in country", "GetScoreCountryQR.php", "table=useZephtrack&country=US'%20OR%20'1'='1",
         400},
        {"unknown page", "GetAllScores.php", "table=useZephtrack", 404},
        {"body too large", "PostScoreQR.php",
         "table=useZephtrack&idUser=a&score=1&name=" + std::string(6000, 'x'), 413},
    };
    // Content-Length is the true size of the body, so the framing is sound and the refusal must
    // come from the page or the body. "Connection: close" has the server end the connection, which
    // ends the read at once instead of after the timeout.
    for (const Case& c : cases) {
        // Sent raw: the web client's form encoder would escape the broken parts away.
        const std::string answer = testing::RawHttpExchange(
            server_->Port(), "POST /" + c.path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                 "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                                 std::to_string(c.body.size()) + "\r\nConnection: close\r\n\r\n" + c.body);
        // "HTTP/1.1 " is 9 characters and the status 3, so the first 12 hold the whole comparison.
        EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 " + std::to_string(c.status)) << c.what << ": " << answer;
    }
    // A count that fails turns into -1, so a database error cannot pass for an empty table.
    EXPECT_EQ(server_->Store().PlayerCount().ValueOr(-1), 0) << "nothing refused may be stored";
    EXPECT_EQ(client_->Get("PostScoreQR.php").status, 405);
}

// Several server processes on one PostgreSQL database (two servers in this process stand in for them)
// answer every list alike, whichever one took the posts.
TEST(ScoreEndpointsPostgres, TwoServersOnOneDatabaseGiveTheSameLists) {
    std::string skip;
    // Made here and not through the fixture, since this case needs two servers on one database and
    // makes sense for PostgreSQL alone.
    auto database = TestDatabase::Make(Backend::postgres, skip);
    if (!database) GTEST_SKIP() << skip;
    auto first = ScoreServer::Start(QuietSettings(database->Location()));
    auto second = ScoreServer::Start(QuietSettings(database->Location()));
    ASSERT_TRUE(first.Ok() && second.Ok());
    ScoreClient a(first.Value()->BaseUrl()), b(second.Value()->BaseUrl());
    EXPECT_EQ(b.World().text, "null");
    ASSERT_EQ(a.PostScore("one", 10, "One", "US", 1).text, "Done");
    ASSERT_EQ(b.PostScore("two", 20, "Two", "US").text, "Done");
    ASSERT_EQ(a.PostScore("three", 15, "Three", "FR", 0, 1).text, "Done");
    // One and Three were posted through a and Two through b, so a full list from either server
    // needs rows the other one wrote.
    EXPECT_EQ(a.World().text, "Two;Null;20\nThree;Null;15\nOne;Null;10");
    EXPECT_EQ(b.World().text, a.World().text);
    EXPECT_EQ(b.Country("US").text, a.Country("US").text);
    // Both listed players were posted through a. Two has no wins or losses and is left out.
    EXPECT_EQ(b.Races().text, "One;Null;1\nThree;Null;0");
}

// The lambda ends each test's name with its backend, so a failure shows at once which database it
// happened on.
INSTANTIATE_TEST_SUITE_P(Backends, ScoreEndpointsTest, ::testing::Values(Backend::sqlite, Backend::postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

}  // namespace
}  // namespace qr::server
