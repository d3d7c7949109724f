/*
 * Runs WebClient against a small HTTP server on the loopback address and checks both what the
 * server saw and what the request reports. Starting a request only queues it; the tests drive it
 * with PollUntilDone or Poll and then read its status, failure kind, error and text. Each server
 * handler returns a canned reply, or one that never answers for the timeout and cancel tests.
 * Across the failure cases the rule is the same: the request ends up done, with a failure kind set
 * and an empty text.
 */
#include "engine/io/web_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/io/paths.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/loopback_http_server.h"

namespace qr {

// Readable names in failure messages.
void PrintTo(WebFailure failure, std::ostream* out) {
    *out << WebFailureName(failure);
}

namespace {

using namespace std::chrono_literals;
using testing::CannedReply;
using testing::HttpRequestSeen;
using testing::LoopbackHttpServer;

// Generous: only a broken client ever reaches it.
constexpr auto kPatience = 20s;

// Both timeouts are below `kPatience`, so a stuck transfer ends through the client's own timeout
// and is reported as a failure before the test gives up waiting.
WebClientSettings QuickSettings() {
    WebClientSettings settings;
    settings.connectTimeout = 2s;
    settings.totalTimeout = 10s;
    return settings;
}

CannedReply Text(std::string body, int status = 200) {
    CannedReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

TEST(WebClient, PostSendsTheFormInOrderAndReadsTheTextReply) {
    // The server is declared before the client, so the client is destroyed first and does not
    // outlive the server it talks to.
    LoopbackHttpServer server([](const HttpRequestSeen&) { return Text("Done"); });
    WebClient client(QuickSettings());

    WebForm form;
    // The values include spaces, '&', '=', '+', '%' and text outside ASCII, and one key contains
    // '&' as well, because each of these would break the form if sent unescaped.
    form.Add("table", "useZephtrack").Add("name", "Ann Lee & co=1").Add("avatar", "Null");
    form.Add("city", "Hà Nội 東京").Add("score", 1234).Add("a&b", "x+y%");
    WebRequestPtr request = client.Post(server.Url("/PostScoreQR.php"), form);
    // Nothing has polled yet, so the request cannot have finished: Post does not wait for the
    // reply.
    EXPECT_FALSE(request->IsDone());
    ASSERT_TRUE(client.PollUntilDone(*request, kPatience));

    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Failure(), WebFailure::none);
    EXPECT_EQ(request->Status(), 200);
    EXPECT_EQ(request->Text(), "Done");

    const std::vector<HttpRequestSeen> seen = server.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].target, "/PostScoreQR.php");
    EXPECT_EQ(seen[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[0].Header("User-Agent"), WebClientSettings::DefaultUserAgent());
    EXPECT_EQ(seen[0].Header("Cookie"), "");
    // Spaces become '+', so a real plus has to become %2B. Other text is escaped per UTF-8 byte,
    // so "à" turns into %C3%A0. The pairs keep the order in which they were added.
    EXPECT_EQ(seen[0].body,
              "table=useZephtrack&name=Ann+Lee+%26+co%3D1&avatar=Null"
              "&city=H%C3%A0+N%E1%BB%99i+%E6%9D%B1%E4%BA%AC&score=1234&a%26b=x%2By%25");
    // rfind with a start position of 0 can match only at the beginning, so this tests for a
    // prefix.
    EXPECT_EQ(WebClientSettings::DefaultUserAgent().rfind(Paths::DisplayName() + "/", 0), 0u);
}

TEST(WebClient, GetReturnsBinaryBytesIntact) {
    std::string picture;
    // Four rounds of all 256 byte values make 1024 bytes. Treating the reply as a C string would
    // cut it at the first byte, which is NUL.
    for (int round = 0; round < 4; ++round) {
        for (int byte = 0; byte < 256; ++byte)
            picture += static_cast<char>(byte);
    }
    LoopbackHttpServer server([&](const HttpRequestSeen&) { return Text(picture); });
    WebClient client(QuickSettings());

    WebRequestPtr request = client.Get(server.Url("/avatar.png"));
    ASSERT_TRUE(client.PollUntilDone(*request, kPatience));

    EXPECT_EQ(request->Error(), "");
    ASSERT_EQ(request->Bytes().size(), picture.size());
    EXPECT_TRUE(std::equal(request->Bytes().begin(), request->Bytes().end(),
                           reinterpret_cast<const std::uint8_t*>(picture.data())));
    EXPECT_EQ(server.Requests().at(0).method, "GET");
}

// An HTTP error status is a failed request: done, with the status kept, an error set and an empty reply,
// the same as an unreachable server, so callers need only check Error().
TEST(WebClient, StatusCodesBelow400SucceedAndTheRestFail) {
    struct Case {
        int status;
        const char* body;
        WebFailure failure;
        const char* text;
        const char* error;
    };
    // The error replies carry a body on purpose, to show that it is not handed to the caller as if
    // it were an answer.
    const Case cases[] = {
        {200, "rows", WebFailure::none, "rows", ""},
        {204, "", WebFailure::none, "", ""},
        {404, "<h1>missing</h1>", WebFailure::httpStatus, "", "HTTP 404"},
        {500, "oops", WebFailure::httpStatus, "", "HTTP 500"},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server([&](const HttpRequestSeen&) { return Text(c.body, c.status); });
        WebClient client(QuickSettings());
        WebRequestPtr request = client.Post(server.Url("/GetScoreQR.php"), WebForm{{"limit", "30"}});
        ASSERT_TRUE(client.PollUntilDone(*request, kPatience)) << c.status;
        // The status is kept for failed requests too, so a caller can still tell a 404 from a 500.
        EXPECT_EQ(request->Status(), c.status);
        EXPECT_EQ(request->Failure(), c.failure) << c.status;
        EXPECT_EQ(request->Text(), c.text) << c.status;
        EXPECT_EQ(request->Error(), c.error) << c.status;
    }
}

// "/hop/N" redirects to "/hop/N-1"; "/hop/0" answers. Any other address is sent to `elsewhere`.
TEST(WebClient, FollowsRedirectsOnlyWithinTheLimitAndOnlyToTheWeb) {
    std::string elsewhere;
    // `elsewhere` is captured by reference, so the loop further down can change the redirect
    // target without a new server.
    LoopbackHttpServer server([&](const HttpRequestSeen& seen) {
        CannedReply reply = Text("moved", 302);
        if (seen.target == "/hop/0") return Text("arrived");
        if (seen.target.rfind("/hop/", 0) == 0) {
            // "/hop/" is 5 characters long, so substr(5) leaves the number: "/hop/5" redirects to
            // "/hop/4".
            reply.headers.push_back(
                {"Location", "/hop/" + std::to_string(std::stoi(seen.target.substr(5)) - 1)});
        } else {
            reply.headers.push_back({"Location", elsewhere});
        }
        return reply;
    });
    WebClientSettings settings = QuickSettings();
    // Puts the limit exactly between the two requests below: "/hop/5" needs 5 redirects to reach
    // "/hop/0", "/hop/6" needs 6.
    settings.maxRedirects = 5;
    WebClient client(settings);

    WebRequestPtr near = client.Get(server.Url("/hop/5"));
    WebRequestPtr far = client.Get(server.Url("/hop/6"));
    ASSERT_TRUE(client.PollUntilDone(*near, kPatience));
    ASSERT_TRUE(client.PollUntilDone(*far, kPatience));
    EXPECT_EQ(near->Text(), "arrived");
    EXPECT_EQ(near->Error(), "");
    EXPECT_NE(far->Error(), "");
    EXPECT_EQ(far->Text(), "");

    // A reply may carry any address; it must never make the game read a local file.
    for (const char* target : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"}) {
        // Must be set before the request starts, because the handler reads it when the request
        // arrives.
        elsewhere = target;
        WebRequestPtr redirected = client.Get(server.Url("/away"));
        // Asks for the same address directly as well, since the first address and a redirect
        // target both have to be limited to the web.
        WebRequestPtr direct = client.Get(target);
        ASSERT_TRUE(client.PollUntilDone(*redirected, kPatience));
        ASSERT_TRUE(client.PollUntilDone(*direct, kPatience));
        EXPECT_EQ(redirected->Failure(), WebFailure::badRequest) << target << ": " << redirected->Error();
        EXPECT_EQ(direct->Failure(), WebFailure::badRequest) << target << ": " << direct->Error();
        EXPECT_EQ(redirected->Text(), "");
        EXPECT_EQ(direct->Text(), "");
    }
}

TEST(WebClient, UnreachableServersReadAsDoneWithAnErrorAndNoReply) {
    WebClient client(QuickSettings());
    // A loopback port with nothing listening refuses the connection, so these cases fail as
    // `connect` without depending on the network.
    const std::string port = std::to_string(testing::ClosedLoopbackPort());
    struct Case {
        std::string url;
        std::vector<WebFailure> expected;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + port + "/GetMissions.php", {WebFailure::connect}},
        {"https://127.0.0.1:" + port + "/", {WebFailure::connect}},
        // Without a resolver in reach the lookup may also run out of time; either way it fails cleanly.
        {"http://quillrun-test.invalid/", {WebFailure::resolve, WebFailure::timeout}},
        {"", {WebFailure::badRequest}},
        {"not an address", {WebFailure::badRequest, WebFailure::resolve}},
        {std::string("http://127.0.0.1\0.evil/", 23), {WebFailure::badRequest}},
    };
    for (const Case& c : cases) {
        WebRequestPtr request = client.Post(c.url, WebForm{{"table", "MissionsoMav"}});
        ASSERT_TRUE(client.PollUntilDone(*request, kPatience)) << c.url;
        EXPECT_NE(request->Error(), "") << c.url;
        EXPECT_NE(std::find(c.expected.begin(), c.expected.end(), request->Failure()), c.expected.end())
            << c.url << ": " << WebFailureName(request->Failure()) << " " << request->Error();
        EXPECT_EQ(request->Text(), "") << c.url;
        // No reply arrived, so there is no HTTP status and 0 stands for that.
        EXPECT_EQ(request->Status(), 0) << c.url;
    }
    // Failed requests have to leave the client as well, or they would pile up in it.
    EXPECT_EQ(client.InFlight(), 0u);
}

// An address names its scheme: libcurl would guess http for a bare host and fetch it anyway.
TEST(WebClient, AnAddressWithoutHttpOrHttpsIsRefused) {
    LoopbackHttpServer server([](const HttpRequestSeen&) { return Text("answered"); });
    const std::string hostAndPort = "127.0.0.1:" + std::to_string(server.Port());
    WebClient client(QuickSettings());
    // Three near misses: no scheme at all, an address that starts with the slashes, and a good
    // address behind a leading space.
    for (const std::string& url :
         {hostAndPort + "/GetScoreQR.php", "//" + hostAndPort + "/", " http://" + hostAndPort + "/"}) {
        WebRequestPtr request = client.Get(url);
        ASSERT_TRUE(client.PollUntilDone(*request, kPatience)) << url;
        EXPECT_EQ(request->Failure(), WebFailure::badRequest) << url << ": " << request->Error();
        EXPECT_EQ(request->Error(), "the address must start with http:// or https://") << url;
        EXPECT_EQ(request->Text(), "") << url;
    }
    // The server is running and would have answered, so a count of 0 shows that the addresses were
    // refused before anything was sent.
    EXPECT_EQ(server.RequestCount(), 0u);
    // Schemes compare without case, as in any URL.
    WebRequestPtr upper = client.Get("HTTP://" + hostAndPort + "/");
    ASSERT_TRUE(client.PollUntilDone(*upper, kPatience));
    EXPECT_EQ(upper->Text(), "answered") << upper->Error();
}

TEST(WebClient, ServerThatNeverAnswersTimesOut) {
    LoopbackHttpServer server([](const HttpRequestSeen&) {
        CannedReply reply;
        reply.neverAnswer = true;
        return reply;
    });
    WebClientSettings settings = QuickSettings();
    // The connection itself succeeds here, so the total timeout has to end the request and not the
    // connect timeout.
    settings.totalTimeout = 300ms;
    WebClient client(settings);

    WebRequestPtr request = client.Post(server.Url("/GetChallenge.php"), WebForm{{"table", "ChallengeoMav"}});
    ASSERT_TRUE(client.PollUntilDone(*request, kPatience));
    EXPECT_EQ(request->Failure(), WebFailure::timeout) << request->Error();
    EXPECT_EQ(request->Text(), "");
}

TEST(WebClient, RepliesPastTheSizeLimitFail) {
    struct Case {
        std::size_t bodySize;
        bool sendContentLength;
        WebFailure failure;
    };
    // The limit is inclusive: 1000 bytes pass and 1001 fail. Without a Content-Length the client
    // cannot know the size beforehand and has to notice while the body arrives; the 4 MiB case
    // does this with a body far past the limit.
    const Case cases[] = {
        {1000, true, WebFailure::none},         {1000, false, WebFailure::none},
        {1001, true, WebFailure::tooLarge},     {1001, false, WebFailure::tooLarge},
        {4 << 20, false, WebFailure::tooLarge},
    };
    WebClientSettings settings = QuickSettings();
    settings.maxReplyBytes = 1000;
    WebClient client(settings);
    for (const Case& c : cases) {
        LoopbackHttpServer server([&](const HttpRequestSeen&) {
            CannedReply reply = Text(std::string(c.bodySize, 'x'));
            reply.sendContentLength = c.sendContentLength;
            return reply;
        });
        WebRequestPtr request = client.Get(server.Url("/big"));
        ASSERT_TRUE(client.PollUntilDone(*request, kPatience));
        EXPECT_EQ(request->Failure(), c.failure) << c.bodySize << " " << request->Error();
        // A reply that went over the limit leaves no partial text behind.
        EXPECT_EQ(request->Text().size(), c.failure == WebFailure::none ? c.bodySize : 0u);
    }
}

// Holds a server that accepts requests and never answers, so a request stays in flight until the
// test itself ends it.
class WebClientInFlight : public ::testing::Test {
  protected:
    // Polls until the server has the request, so the cancel really happens mid-transfer.
    void WaitUntilServerHas(std::size_t count) {
        // Waiting on `never`, which was not given to the client, just polls for up to 10 ms at a
        // time. With 2000 rounds the wait is bounded at about 20 seconds.
        for (int i = 0; i < 2000 && server.RequestCount() < count; ++i) {
            client->PollUntilDone(never, 10ms);
        }
        ASSERT_EQ(server.RequestCount(), count);
    }

    LoopbackHttpServer server{[](const HttpRequestSeen&) {
        CannedReply reply;
        reply.neverAnswer = true;
        return reply;
    }};
    // Held by pointer so that a test can destroy the client while its request is still running.
    std::unique_ptr<WebClient> client = std::make_unique<WebClient>(QuickSettings());
    WebRequest never{"never started"};
};

TEST_F(WebClientInFlight, CancelledRequestIsDoneAtOnceAndDropped) {
    WebRequestPtr request = client->Post(server.Url("/PostScoreQR.php"), WebForm{{"score", "1"}});
    WaitUntilServerHas(1);
    ASSERT_FALSE(request->IsDone());

    // Cancel takes effect without a poll: the request reads as done straight away, while the
    // client drops the transfer at its next Poll.
    request->Cancel();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Failure(), WebFailure::cancelled);
    EXPECT_EQ(request->Text(), "");
    client->Poll();
    EXPECT_EQ(client->InFlight(), 0u);
    request->Cancel();  // a second cancel changes nothing
    EXPECT_EQ(request->Failure(), WebFailure::cancelled);
}

TEST_F(WebClientInFlight, RequestNobodyHoldsIsAbandoned) {
    WebRequestPtr request = client->Get(server.Url("/avatar.jpg"));
    WaitUntilServerHas(1);
    // Gives up the test's only handle. The next Poll has to notice that nobody wants the reply and
    // drop the transfer.
    request.reset();
    client->Poll();
    EXPECT_EQ(client->InFlight(), 0u);
}

TEST_F(WebClientInFlight, RequestOutlivesItsClient) {
    WebRequestPtr request = client->Get(server.Url("/avatar.jpg"));
    WaitUntilServerHas(1);
    // Destroying the client ends its running requests as cancelled, so whoever still holds one
    // does not wait for a reply that cannot come.
    client.reset();
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Failure(), WebFailure::cancelled);
    EXPECT_EQ(request->Text(), "");
}

TEST(WebClient, ManyConcurrentRequestsAllComplete) {
    LoopbackHttpServer server([](const HttpRequestSeen& seen) { return Text("reply " + seen.target); });
    WebClient client(QuickSettings());
    std::vector<WebRequestPtr> requests;
    for (int i = 0; i < 64; ++i) {
        const std::string path = "/n/" + std::to_string(i);
        // Odd numbers use GET and even ones POST, so both kinds are mixed within the same client.
        requests.push_back(i % 2 ? client.Get(server.Url(path)) : client.Post(server.Url(path), WebForm{}));
    }
    // Checked before any poll, so all 64 must still be counted as in flight.
    EXPECT_EQ(client.InFlight(), requests.size());
    // Polling for one request may finish others too; waiting on one that is already done must
    // simply succeed.
    for (const WebRequestPtr& request : requests)
        ASSERT_TRUE(client.PollUntilDone(*request, kPatience));
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(requests[i]->Error(), "") << i;
        // Each reply names its own path, so replies handed to the wrong request would show up
        // here.
        EXPECT_EQ(requests[i]->Text(), "reply /n/" + std::to_string(i));
    }
    EXPECT_EQ(client.InFlight(), 0u);
    EXPECT_EQ(server.RequestCount(), requests.size());
}

// The main loop polls every frame; an idle poll must cost nothing.
TEST(WebClient, IdlePollAllocatesNothing) {
    LoopbackHttpServer server([](const HttpRequestSeen&) { return Text("ok"); });
    WebClient client(QuickSettings());
    WebRequestPtr request = client.Get(server.Url("/"));
    // One full request goes first, so whatever the client allocates to start up and transfer falls
    // outside the measured part.
    ASSERT_TRUE(client.PollUntilDone(*request, kPatience));

    // Counting starts here, after the request has finished, so only the 1000 idle polls below are
    // measured.
    testing::AllocationScope scope;
    for (int frame = 0; frame < 1000; ++frame)
        client.Poll();
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
}  // namespace qr
