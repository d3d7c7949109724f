// A leaderboard list hosted as a results page hosts it: against the real score server on loopback (the
// post, then the country and race lists with their ranks, odd rows, own row and loading panel), and
// against a scripted server for what a list does with its pictures and with replies it cannot show.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/io/image.h"
#include "engine/io/web_client.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/services/avatar_pictures.h"
#include "game/services/leaderboard_list.h"
#include "game/services/web_requests.h"
#include "server/scores/embedded_score_server.h"
#include "server/scores/score_server.h"
#include "tests/game/services/services_fixture.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

using qr::testing::CannedReply;
using qr::testing::HttpRequestSeen;
using qr::testing::LoopbackHttpServer;

// The child names must stay as they are: TextOf and the picture test find the parts of a row by
// them. "IconAvatarNull" is the same sprite name SetUp puts in Modules::scene.
void BuildRow(GameObject& row) {
    World& w = row.world();
    row.AddComponent<ui::RectTransform>();
    row.AddComponent<ui::Image>()->sprite = "White";
    w.CreateObject("Avatar", row.transform())->AddComponent<ui::Image>()->sprite = "IconAvatarNull";
    for (const char* name : {"Name", "Score", "Index"})
        w.CreateObject(name, row.transform())->AddComponent<ui::Text>();
}

void RegisterListTemplates(World& world) {
    world.RegisterPrefab("ListBlock", [](GameObject& root) {
        GameObject* content = root.world().CreateObject("Content", root.transform());
        content->AddComponent<ui::RectTransform>();
        BuildRow(*root.world().CreateObject("Item", content->transform()));
    });
    world.RegisterPrefab("ListRow", [](GameObject& root) {
        root.SetName("Item");
        BuildRow(root);
    });
}

std::string TextOf(GameObject* row, const char* child) {
    Transform* t = row ? row->transform()->Find(child) : nullptr;
    return t ? t->gameObject()->GetComponent<ui::Text>()->text() : std::string("<none>");
}

// Hosts two lists and their poller on one page. Only the country list is given the player's own
// name, rank and score texts, so the own-row checks below read that list alone.
class LeaderboardListTest : public qr::testing::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        RegisterListTemplates(world);
        Modules::scene.iconAvatarNull = "IconAvatarNull";
        GameObject* page = world.CreateObject("ContainAchievement");
        country = MakeList(page, "ListCountry", ScoreList::country);
        races = MakeList(page, "ListMultiplayer", ScoreList::multiplayer);
        poller = page->AddComponent<LeaderboardPoller>();
        poller->listCountry = country;
        poller->listMultiplayer = races;
        ownName = world.CreateObject("FbName", page->transform())->AddComponent<ui::Text>();
        ownIndex = world.CreateObject("FbIndex", page->transform())->AddComponent<ui::Text>();
        ownScore = world.CreateObject("FbScore", page->transform())->AddComponent<ui::Text>();
        country->fbName = ownName;
        country->fbIndex = ownIndex;
        country->fbScore = ownScore;
    }
    // The template names must match those registered in RegisterListTemplates. Each list gets a
    // loading panel of its own, placed beside its holder rather than under it, so the tests can
    // read the two panels separately.
    LeaderboardList* MakeList(GameObject* page, const char* name, ScoreList which) {
        GameObject* holder = world.CreateObject(name, page->transform());
        auto* list = holder->AddComponent<LeaderboardList>();
        list->list = which;
        list->blockTemplate = "ListBlock";
        list->rowTemplate = "ListRow";
        list->panelLoading = world.CreateObject(std::string(name) + "Loading", page->transform());
        return list;
    }
    bool LoadingShown(LeaderboardList* list) { return list->panelLoading->activeSelf(); }

    LeaderboardList* country = nullptr;
    LeaderboardList* races = nullptr;
    LeaderboardPoller* poller = nullptr;
    ui::Text* ownName = nullptr;
    ui::Text* ownIndex = nullptr;
    ui::Text* ownScore = nullptr;
};

// Another player's post, straight to the server.
void Post(const std::string& base, const char* id, const char* name, int score, const char* country,
          int win) {
    // Blocks until the server has answered, so the row is stored before the caller goes on. A
    // failed ASSERT here leaves only this helper; the calling test still runs on.
    WebClient client;
    WebForm form;
    form.Add("table", "useZephtrack").Add("idUser", id).Add("name", name).Add("avatar", "Null");
    form.Add("score", score).Add("country", country).Add("win", win).Add("lose", 0).Add("fail", 0);
    WebRequestPtr request = client.Post(base + "PostScoreQR.php", form);
    ASSERT_TRUE(client.PollUntilDone(*request, std::chrono::seconds(10)));
    ASSERT_EQ(request->Text(), "Done");
}

// Bao has the best score but posts from "VN", so the US list starts with Cara at rank 1. By wins
// the order is Dee 5, Cara 2, Ann 1, and Bao, with none, has no row among the three.
TEST_F(LeaderboardListTest, ThePostThenTheListsFromTheRealServer) {
    qr::testing::TempDir dir;
    server::EmbeddedScoreServer scores;
    ASSERT_TRUE(scores.Start(dir / "scores.db").Ok());
    const std::string base = scores.BaseUrl();
    UseServer(base);
    Post(base, "b0b", "Bao", 2210, "VN", 0);
    Post(base, "ca4a", "Cara", 1980, "US", 2);
    Post(base, "dee5", "Dee", 1700, "US", 5);
    Modules::profile.codeCountry = "US";
    Modules::profile.totalScore = 1520;
    Modules::race.winNow = 1;

    poller->CallStart();
    EXPECT_TRUE(LoadingShown(country)) << "never loaded: the loading panel";
    EXPECT_TRUE(LoadingShown(races));
    // Both counts are awaited together because the two lists are filled by separate replies, and
    // the checks below read both.
    ASSERT_TRUE(StepUntil([&] { return country->RowCount() == 3 && races->RowCount() == 3; }));
    EXPECT_TRUE(poller->statusPost);
    EXPECT_FALSE(LoadingShown(country));
    const char* expected[3][3] = {{"Cara", "1980", "1"}, {"Dee", "1700", "2"}, {"Ann", "1520", "3"}};
    for (int i = 0; i < 3; ++i) {
        GameObject* row = country->Row(i);
        EXPECT_EQ(TextOf(row, "Name"), expected[i][0]);
        EXPECT_EQ(TextOf(row, "Score"), expected[i][1]);
        EXPECT_EQ(TextOf(row, "Index"), expected[i][2]);
        const Color background = row->GetComponent<ui::Image>()->color;
        // Rows are counted from 0, so of the three only row 1, Dee, has the list-line colour.
        EXPECT_EQ(background == Modules::tuning.colorListLine, i % 2 == 1) << "row " << i;
    }
    EXPECT_EQ(ownName->text(), "Ann");
    EXPECT_EQ(ownScore->text(), "1520");
    EXPECT_EQ(ownIndex->text(), "3");
    // The race list ranks by wins: the player's one win went with the post.
    EXPECT_EQ(TextOf(races->Row(0), "Name"), "Dee");
    // Ann's wins were 0 on the server before this post, so a score of "1" here can only come from
    // winNow. The counter is then back at 0, which keeps the same win from being sent twice.
    EXPECT_EQ(TextOf(races->Row(2), "Name"), "Ann");
    EXPECT_EQ(TextOf(races->Row(2), "Score"), "1");
    EXPECT_EQ(Modules::race.winNow, 0);

    // Opened again: the old block shows at once and is replaced when the new reply arrives.
    GameObject* oldBlock = country->block();
    // Eve's 1800 falls between Cara's 1980 and Dee's 1700, which moves Ann from rank 3 to rank 4.
    Post(base, "e7e", "Eve", 1800, "US", 0);
    poller->CallStart();
    EXPECT_FALSE(LoadingShown(country));
    EXPECT_EQ(country->block(), oldBlock);
    // The old block still has three rows, so a count of 4 is the sign that the new reply has been
    // shown. Waiting for "some rows" would pass at once on the old block.
    ASSERT_TRUE(StepUntil([&] { return country->RowCount() == 4; }));
    EXPECT_NE(country->block(), oldBlock);
    EXPECT_EQ(ownIndex->text(), "4");
}

// A shared server over https: the game's client trusts it through its certificate like any web client.
TEST_F(LeaderboardListTest, AnHttpsServer) {
    qr::testing::TempDir dir;
    // The client connects to an IP address, so the certificate has to name it in a subjectAltName
    // entry of type IP. "-nodes" leaves the key without a passphrase, which lets the server load
    // it unattended.
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 "
        "-addext subjectAltName=IP:127.0.0.1 -keyout " +
        (dir / "key.pem").string() + " -out " + (dir / "cert.pem").string() + " >/dev/null 2>&1";
    if (std::system(make.c_str()) != 0) GTEST_SKIP() << "openssl is not installed";
    server::ServerSettings settings;
    settings.listen.host = "127.0.0.1";
    // Port 0 lets the system pick a free port, so the address is known only after the start and is
    // read from BaseUrl().
    settings.listen.port = 0;
    settings.listen.threads = 2;
    settings.database = (dir / "scores.db").string();
    settings.tlsCertificateFile = (dir / "cert.pem").string();
    settings.tlsKeyFile = (dir / "key.pem").string();
    auto started = server::ScoreServer::Start(std::move(settings));
    ASSERT_TRUE(started) << started.Error();
    const std::string base = started.Value()->BaseUrl();
    ASSERT_EQ(base.rfind("https://", 0), 0u);
    UseServer(base);
    // Starts from the game's own text settings and adds just the certificate file. This has to be
    // set before CallStart, whose post is the first request to need it.
    WebClientSettings trusting = WebRequests::TextSettings();
    trusting.caFile = (dir / "cert.pem").string();
    world.System<WebRequests>().text().SetSettings(trusting);
    Modules::profile.codeCountry = "US";
    Modules::profile.totalScore = 640;
    poller->CallStart();
    ASSERT_TRUE(StepUntil([&] { return country->RowCount() == 1; }));
    EXPECT_EQ(TextOf(country->Row(0), "Name"), "Ann");
    EXPECT_EQ(TextOf(country->Row(0), "Score"), "640");
    started.Value()->Stop();
}

TEST_F(LeaderboardListTest, AFailedPostKeepsTheListsLoadingAndThePollerAsking) {
    LoopbackHttpServer server([](const HttpRequestSeen&) { return CannedReply{503, "down"}; });
    UseServer(server.Url("/"));
    poller->CallStart();
    // The sleeps give the server's thread real time to answer (at least 100 ms over the loop),
    // while the steps add 5 s of game time in which the poller can ask again.
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        world.Step(0.1f);
    }
    EXPECT_FALSE(poller->statusPost);
    EXPECT_TRUE(LoadingShown(country));
    EXPECT_EQ(country->RowCount(), 0);
    for (const HttpRequestSeen& r : server.Requests())
        EXPECT_EQ(r.target, "/PostScoreQR.php") << "no list is asked for before the post succeeds";
}

TEST_F(LeaderboardListTest, RepliesThatCannotBeShown) {
    // A good reply comes first so that there is a block to keep; the replies after it must leave
    // this very object in place.
    country->SetReply("Ann;Null;5\nBob;Null;4");
    GameObject* block = country->block();
    ASSERT_NE(block, nullptr);
    // "only;two" has two fields where a row needs three, and the lines after it are blank, so this
    // text yields no row and is handled like "null" and the empty reply.
    for (const char* reply : {"null", "", "only;two\n\n"}) {
        country->SetReply(reply);
        EXPECT_TRUE(LoadingShown(country)) << reply;
        EXPECT_EQ(country->block(), block) << "the old block stays until a good reply";
    }
    // The panel depends on whether the race list has ever loaded: "null" shows it before the first
    // good reply and leaves it hidden after one. The country list differs, as it shows the panel
    // again over its old block.
    races->SetReply("null");
    EXPECT_TRUE(LoadingShown(races)) << "still never loaded";
    races->SetReply("Ann;Null;2");
    races->SetReply("null");
    EXPECT_FALSE(LoadingShown(races)) << "the race list shows nothing new";
    // A line broken by the server, a blank line and extra fields: every row still shown with its rank.
    country->SetReply("\nAnn;Null;5;x\nBr\nok;Null;4\nCy;Null;3");
    ASSERT_EQ(country->RowCount(), 3);
    EXPECT_EQ(TextOf(country->Row(0), "Index"), "2");
    EXPECT_EQ(TextOf(country->Row(1), "Name"), "ok");
    EXPECT_EQ(TextOf(country->Row(2), "Index"), "5");
    EXPECT_EQ(country->avatarCache().size(), 3u);
}

// Pictures go into the cache at the row's own position; a picture for a list that was replaced meanwhile
// is dropped.
TEST_F(LeaderboardListTest, PicturesByTheRowsOwnPositionAndNeverIntoAReplacedList) {
    // Twelve bytes are 2 x 2 pixels of 3 channels. It has to be a real PNG, as the picture must
    // decode before it can reach the cache.
    auto png = EncodePng(Image{2, 2, 3, std::vector<std::uint8_t>(12, 200)});
    const std::string picture(png.Value().begin(), png.Value().end());
    std::atomic<bool> release{false};
    LoopbackHttpServer server([&](const HttpRequestSeen& r) {
        // Holds back this one path until the test sets the flag; other pictures are answered at
        // once. The flag is atomic because the server's handler and the test use it from different
        // threads.
        if (r.target == "/slow.png")
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return CannedReply{200, picture, {{"Content-Type", "image/png"}}};
    });
    UseServer(server.Url("/"));
    AvatarPictures& pictures = world.System<AvatarPictures>();
    // A blank line first: the row is line 2 but the first row of the cache.
    country->SetReply("\nAnn;" + server.Url("/a.png") + ";5\nBob;Null;4");
    // Pending() at 0 means that no picture is still on its way, so an empty cache entry below is a
    // final result and not one read too early.
    ASSERT_TRUE(StepUntil([&] { return pictures.Pending() == 0; }));
    ASSERT_EQ(country->avatarCache().size(), 2u);
    EXPECT_FALSE(country->avatarCache()[0].empty());
    EXPECT_TRUE(country->avatarCache()[1].empty()) << "\"Null\" has no picture";
    const std::string shown =
        country->Row(0)->transform()->Find("Avatar")->gameObject()->GetComponent<ui::Image>()->sprite;
    // The cache entry is itself the sprite name given to the row's avatar, so equal strings mean
    // that the row shows the picture that was loaded for it.
    EXPECT_EQ(shown, country->avatarCache()[0]);

    // Cy and Dan both have position 0 in their lists. If a late picture were stored by position
    // alone, Cy's would land in Dan's entry, which has to stay empty.
    country->SetReply("Cy;" + server.Url("/slow.png") + ";9");
    country->SetReply("Dan;Null;8");  // replaced before its picture came
    // The flag must be set before the wait: until then the handler keeps looping and the slow
    // picture cannot arrive.
    release = true;
    ASSERT_TRUE(StepUntil([&] { return pictures.Pending() == 0; }));
    ASSERT_EQ(country->avatarCache().size(), 1u);
    EXPECT_TRUE(country->avatarCache()[0].empty());
}

}  // namespace
}  // namespace qr
