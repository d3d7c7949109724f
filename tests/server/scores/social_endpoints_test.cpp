// The social endpoints against the real server on loopback, through the engine's web client as the game
// sends them: profiles made once and restored only with their key, pictures checked and served as the
// server's own PNG, invitation codes that make friends both ways within their use limit, and the friends'
// scores in the game's JSON shape. Runs on SQLite, and on PostgreSQL when QR_TEST_POSTGRES is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/io/base64.h"
#include "engine/io/image.h"
#include "server/scores/profile_keys.h"
#include "server/scores/score_server.h"
#include "tests/server/scores/score_client.h"
#include "tests/server/scores/test_databases.h"

namespace qr::server {
namespace {

using testing::Backend;
using testing::ScoreClient;
using testing::ScoreReply;
using testing::TestDatabase;

// A picture of `side` x `side` pixels in one colour, as PNG or JPEG bytes in base 64.
std::string Picture(int side, std::uint8_t red, bool jpeg = false) {
    Image image;
    image.width = image.height = side;
    image.channels = 3;
    image.pixels.assign(static_cast<std::size_t>(side) * side * 3, 0);
    for (std::size_t i = 0; i < image.pixels.size(); i += 3) {
        image.pixels[i] = red;
        image.pixels[i + 1] = 40;
        image.pixels[i + 2] = 200;
    }
    auto bytes = jpeg ? EncodeJpeg(image, 90) : EncodePng(image);
    return EncodeBase64(bytes.Value());
}

std::vector<std::string> Fields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(';', start);
        fields.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

// One player as the game holds it after a login.
struct Player {
    std::string idUser, key, publicId;
};

class SocialEndpointsTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        std::string skip;
        database_ = TestDatabase::Make(GetParam(), skip);
        if (!database_) GTEST_SKIP() << skip;
    }

    void Start(SocialSettings social = {}) {
        ServerSettings settings;
        settings.listen.host = "127.0.0.1";
        settings.listen.port = 0;
        settings.listen.threads = 2;
        settings.database = database_->Location();
        settings.service.perAddress = {0, 0};
        settings.service.perPlayerPosts = {0, 0};
        settings.service.social = social;
        auto server = ScoreServer::Start(std::move(settings));
        ASSERT_TRUE(server.Ok()) << server.Error();
        server_ = std::move(server.Value());
        client_ = std::make_unique<ScoreClient>(server_->BaseUrl());
    }

    ScoreReply LogIn(const std::string& idUser, const std::string& key, const std::string& name,
                     const std::string& picture) {
        WebForm form;
        form.Add("idUser", idUser).Add("key", key).Add("name", name).Add("picture", picture);
        return client_->Post("SocialLogin.php", form);
    }
    Player NewPlayer(const std::string& idUser, const std::string& name) {
        const ScoreReply reply = LogIn(idUser, "", name, Picture(128, 90));
        EXPECT_EQ(reply.status, 200) << reply.text;
        const auto fields = Fields(reply.text);
        EXPECT_EQ(fields.size(), 5u) << reply.text;
        return {idUser, fields.size() == 5 ? fields[4] : "", fields.empty() ? "" : fields[0]};
    }
    ScoreReply Call(const char* path, const Player& player,
                    std::vector<std::pair<std::string, std::string>> more = {}) {
        WebForm form;
        form.Add("idUser", player.idUser).Add("key", player.key);
        for (auto& [k, v] : more)
            form.Add(k, v);
        return client_->Post(path, form);
    }
    std::string Invite(const Player& player) { return Call("SocialInvite.php", player).text; }
    ScoreReply Accept(const Player& player, const std::string& code) {
        return Call("SocialAccept.php", player, {{"code", code}});
    }
    std::string Friends(const Player& player) {
        return Call("SocialScores.php", player, {{"limit", "30"}}).text;
    }

    std::unique_ptr<TestDatabase> database_;
    std::unique_ptr<ScoreServer> server_;
    std::unique_ptr<ScoreClient> client_;
};

TEST_P(SocialEndpointsTest, ALoginMakesTheProfileOnceAndOnlyItsKeyRestoresIt) {
    Start();
    EXPECT_EQ(LogIn("dev-a", "", "Mia", "").status, 400) << "a new profile needs its picture";

    const ScoreReply made = LogIn("dev-a", "", "  Mia;\n  Rose ", Picture(128, 90));
    ASSERT_EQ(made.status, 200) << made.text;
    const auto fields = Fields(made.text);
    ASSERT_EQ(fields.size(), 5u) << made.text;
    const std::string publicId = fields[0], key = fields[4];
    EXPECT_TRUE(IsPublicId(publicId)) << publicId;
    EXPECT_NE(publicId.find("dev-a"), 0u) << "others never see the device id";
    EXPECT_EQ(fields[1], "Mia Rose") << "cleaned like every name";
    EXPECT_EQ(fields[2], server_->BaseUrl() + publicId + "/picture?g&width=128&height=128");
    EXPECT_EQ(fields[3], "0");
    EXPECT_TRUE(IsProfileKey(key)) << key;
    // The server keeps the key's hash, never the key.
    EXPECT_EQ(database_->QueryOne("SELECT key_hash FROM profiles WHERE id_user = 'dev-a'"),
              HashProfileKey(key));
    EXPECT_EQ(database_->QueryOne("SELECT COUNT(*) FROM profiles WHERE key_hash = '" + key + "'"), "0");

    // Another login of this device: without the key, or with another, nothing changes.
    EXPECT_EQ(LogIn("dev-a", "", "Thief", Picture(128, 1)).status, 403);
    EXPECT_EQ(LogIn("dev-a", std::string(64, 'a'), "Thief", Picture(128, 1)).status, 403);
    EXPECT_EQ(LogIn("dev-b", key, "Thief", Picture(128, 1)).status, 403) << "the key belongs to its device";
    // With it: the profile is restored, renamed, its picture kept when none is sent, no new key.
    const ScoreReply restored = LogIn("dev-a", key, "Mia", "");
    ASSERT_EQ(restored.status, 200) << restored.text;
    EXPECT_EQ(restored.text, publicId + ";Mia;" + fields[2] + ";0;");
    EXPECT_EQ(Call("SocialProfile.php", {"dev-a", key, publicId}).text,
              publicId + ";Mia;" + fields[2] + ";0");
    EXPECT_EQ(Call("SocialProfile.php", {"dev-a", std::string(64, 'b'), publicId}).status, 403);
}

TEST_P(SocialEndpointsTest, PicturesAreCheckedAndServedAsTheServersOwnPng) {
    Start();
    const struct {
        std::string picture;
        const char* why;
    } refused[] = {
        {Picture(64, 90), "too small"},
        {Picture(129, 90), "too large"},
        {EncodeBase64(std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a'}), "not PNG or JPEG"},
        {"not base 64!", "not base 64"},
        {std::string(200'000, 'A'), "too long"},
    };
    for (const auto& r : refused)
        EXPECT_EQ(LogIn("dev-p", "", "P", r.picture).status, 400) << r.why;

    const Player jay = NewPlayer("dev-p", "Jay");
    const ScoreReply served = client_->Get(jay.publicId + "/picture?g&width=128&height=128");
    ASSERT_EQ(served.status, 200);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(served.text.data());
    auto png = DecodePng(std::span(bytes, served.text.size()));
    ASSERT_TRUE(png) << png.Error();
    EXPECT_EQ(png->width, 128);
    EXPECT_EQ(png->Pixel(5, 5)[0], 90);
    EXPECT_EQ(client_->Get("0123456789abcdef/picture").status, 404);
    EXPECT_EQ(client_->Get("not-a-profile/picture").status, 404);

    // A JPEG is taken too and stored as a PNG of its pixels.
    ASSERT_EQ(LogIn("dev-p", jay.key, "Jay", Picture(128, 200, true)).status, 200);
    const ScoreReply again = client_->Get(jay.publicId + "/picture");
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(again.text.rfind("\x89PNG", 0), 0u);
}

TEST_P(SocialEndpointsTest, AnInvitationMakesFriendsBothWaysWithinItsUses) {
    SocialSettings social;
    social.invitationUses = 2;
    Start(social);
    const Player ann = NewPlayer("dev-ann", "Ann"), bob = NewPlayer("dev-bob", "Bob"),
                 cy = NewPlayer("dev-cy", "Cy"), dee = NewPlayer("dev-dee", "Dee");
    const std::string code = Invite(ann);
    ASSERT_EQ(code.size(), 9u) << code;
    EXPECT_EQ(code[4], '-');

    // Typed in lower case without the dash, it still reads.
    std::string typed = code;
    typed.erase(4, 1);
    std::transform(typed.begin(), typed.end(), typed.begin(),
                   [](char c) { return static_cast<char>(std::tolower(c)); });
    const ScoreReply accepted = Accept(bob, typed);
    ASSERT_EQ(accepted.status, 200) << accepted.text;
    EXPECT_EQ(Fields(accepted.text)[0], ann.publicId);
    EXPECT_EQ(Fields(accepted.text)[1], "Ann");
    EXPECT_EQ(Fields(accepted.text)[3], "1") << "one friend brought by Ann's invitations";
    EXPECT_EQ(Accept(bob, code).status, 200) << "accepting again is harmless...";
    EXPECT_EQ(Fields(Call("SocialProfile.php", ann).text)[3], "1") << "...and uses nothing up";
    EXPECT_EQ(Accept(ann, code).status, 400) << "not one's own";

    EXPECT_NE(Friends(ann).find("\"name\":\"Bob\""), std::string::npos) << Friends(ann);
    EXPECT_NE(Friends(bob).find("\"name\":\"Ann\""), std::string::npos) << "both ways";
    EXPECT_EQ(Friends(cy).find("Ann"), std::string::npos);

    EXPECT_EQ(Accept(cy, code).status, 200);
    EXPECT_EQ(Accept(dee, code).status, 404) << "two uses, both taken";
    EXPECT_EQ(Accept(dee, "ZZZZ-ZZZZ").status, 404);
    EXPECT_EQ(Accept(dee, "no").status, 400);
    EXPECT_EQ(Call("SocialInvite.php", {"dev-dee", std::string(64, 'c'), ""}).status, 403);
}

TEST_P(SocialEndpointsTest, InvitationsPerDayAreLimited) {
    SocialSettings social;
    social.invitationsPerDay = 2;
    Start(social);
    const Player ann = NewPlayer("dev-ann", "Ann");
    EXPECT_EQ(Call("SocialInvite.php", ann).status, 200);
    EXPECT_EQ(Call("SocialInvite.php", ann).status, 200);
    EXPECT_EQ(Call("SocialInvite.php", ann).status, 429);
}

TEST_P(SocialEndpointsTest, FriendsScoresAreTheGamesJsonAndListsShowThePictures) {
    Start();
    const Player ann = NewPlayer("dev-ann", "Ann"), bob = NewPlayer("dev-bob", "Bo \"B\" \\o");
    ASSERT_EQ(Accept(bob, Invite(ann)).status, 200);
    // Ann posts with her picture's address, as the game does; Bob has not posted yet.
    const std::string annPicture = server_->BaseUrl() + ann.publicId + "/picture?g&width=128&height=128";
    ASSERT_EQ(client_->PostScore("dev-ann", 1520, "Ann", "US", 0, 0, 0, annPicture).text, "Done");
    EXPECT_EQ(Friends(ann), "{\"data\":[{\"score\":1520,\"user\":{\"id\":\"" + ann.publicId +
                                "\",\"name\":\"Ann\"}},{\"score\":0,\"user\":{\"id\":\"" + bob.publicId +
                                "\",\"name\":\"Bo \\\"B\\\" \\\\o\"}}]}");
    EXPECT_EQ(Call("SocialScores.php", {"dev-ann", std::string(64, 'd'), ""}).status, 403);

    // The list sends the picture under the server's address, kept as a path that survives a new address.
    EXPECT_EQ(client_->World().text, "Ann;" + server_->BaseUrl() + ann.publicId + "/picture;1520");
    EXPECT_EQ(database_->QueryOne("SELECT avatar FROM players WHERE id_user = 'dev-ann'"),
              "/" + ann.publicId + "/picture");
    // A login renames the player in the lists at once; a post made before the game had its profile (no name,
    // no picture) hides neither.
    ASSERT_EQ(LogIn("dev-ann", ann.key, "Annie", "").status, 200);
    EXPECT_EQ(client_->World().text, "Annie;" + server_->BaseUrl() + ann.publicId + "/picture;1520");
    ASSERT_EQ(client_->PostScore("dev-ann", 1600, "No name").text, "Done");
    EXPECT_EQ(client_->Country("US").text, "Annie;" + server_->BaseUrl() + ann.publicId + "/picture;1600");
    ASSERT_EQ(client_->PostScore("dev-cat", 10, "Cat").text, "Done");
    EXPECT_EQ(client_->World(3).text,
              "Annie;" + server_->BaseUrl() + ann.publicId + "/picture;1600\nCat;Null;10")
        << "players without a profile are listed as they posted";
}

TEST_P(SocialEndpointsTest, OnlyTheLoginTakesALargeBody) {
    Start();
    // A picture-sized form passes on the login (refused there for what it holds, not for its size)...
    WebForm large;
    large.Add("idUser", "dev-x").Add("name", "X").Add("picture", std::string(100'000, 'A'));
    EXPECT_EQ(client_->Post("SocialLogin.php", large).status, 400);
    // ...but not on the other forms, and no form past the login's own limit.
    WebForm post;
    post.Add("table", "useZephtrack")
        .Add("idUser", "dev-x")
        .Add("score", 1)
        .Add("name", std::string(8000, 'n'));
    EXPECT_EQ(client_->Post("PostScoreQR.php", post).status, 413);
    WebForm huge;
    huge.Add("idUser", "dev-x").Add("picture", std::string(300'000, 'A'));
    EXPECT_EQ(client_->Post("SocialLogin.php", huge).status, 413);
}

INSTANTIATE_TEST_SUITE_P(Backends, SocialEndpointsTest, ::testing::Values(Backend::sqlite, Backend::postgres),
                         [](const auto& info) { return testing::BackendName(info.param); });

}  // namespace
}  // namespace qr::server
