// Players' pictures: which addresses may be fetched at all ("Null" and other origins send nothing), the
// size limit read from the header before decoding, the bottom-left crop, the byte cap, and the picture
// arriving in the widget and in the cache.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/io/image.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_system.h"
#include "game/services/avatar_pictures.h"
#include "game/services/web_requests.h"
#include "tests/game/services/services_fixture.h"
#include "tests/support/loopback_http_server.h"

namespace qr {
namespace {

using qr::testing::CannedReply;
using qr::testing::HttpRequestSeen;
using qr::testing::LoopbackHttpServer;

// A picture whose pixel at (x, y) (top row first) tells where it came from: red = x, green = y.
Image Gradient(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.channels = 3;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(y) * width + x) * 3;
            p[0] = static_cast<std::uint8_t>(x % 256);
            p[1] = static_cast<std::uint8_t>(y % 256);
            p[2] = 7;
        }
    return image;
}

std::string Png(int width, int height) {
    auto png = EncodePng(Gradient(width, height));
    return std::string(png.Value().begin(), png.Value().end());
}

std::span<const std::uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(AvatarPictures, OnlyTheScoreServersOwnOriginIsFetched) {
    const std::string base = "http://127.0.0.1:8080/";
    struct Case {
        const char* url;
        bool allowed;
    };
    for (const Case& c : {
             Case{"http://127.0.0.1:8080/Avatars/3f9a.png", true},
             Case{"HTTP://127.0.0.1:8080/Avatars/3f9a.png", true},
             Case{"Null", false},
             Case{"http://127.0.0.1:8081/Avatars/3f9a.png", false},  // another port
             Case{"http://127.0.0.1/Avatars/3f9a.png", false},       // port 80
             Case{"https://127.0.0.1:8080/a.png", false},            // another scheme
             Case{"http://192.168.1.1:8080/a.png", false},           // the player's own network
             Case{"http://127.0.0.1:8080@evil.example/a.png", false},
             Case{"http://evil.example#@127.0.0.1:8080/a.png", false},
             Case{"file:///etc/passwd", false},
             Case{"ftp://127.0.0.1:8080/a.png", false},
             Case{"http://127.0.0.1:8080/a b.png", false},
             Case{"//127.0.0.1:8080/a.png", false},
             Case{"", false},
         }) {
        EXPECT_EQ(AvatarPictures::Allowed(c.url, base), c.allowed) << c.url;
    }
    EXPECT_TRUE(AvatarPictures::Allowed("https://scores.example.org/Avatars/a.png",
                                        "https://Scores.Example.org:443/"));
    EXPECT_TRUE(AvatarPictures::Allowed("http://[::1]:9000/a.png", "http://[::1]:9000/"));
    EXPECT_FALSE(AvatarPictures::Allowed("http://127.0.0.1:8080/a.png", "")) << "no server, no pictures";
}

TEST(AvatarPictures, TheBottomLeftRegionOfAtMost128IsKept) {
    const auto large = AvatarPictures::DecodeAvatar(Bytes(Png(300, 200)));
    ASSERT_TRUE(large) << large.Error();
    EXPECT_EQ(large->width, 128);
    EXPECT_EQ(large->height, 128);
    // Its top-left pixel is the source's (0, 200 - 128): the region starts at the bottom-left corner.
    EXPECT_EQ(large->Pixel(0, 0)[0], 0);
    EXPECT_EQ(large->Pixel(0, 0)[1], 72);
    EXPECT_EQ(large->Pixel(127, 127)[1], 199);

    const auto small = AvatarPictures::DecodeAvatar(Bytes(Png(64, 64)));
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 64);
    EXPECT_EQ(small->height, 64);
    EXPECT_EQ(small->Pixel(0, 0)[1], 0) << "a small picture is shown whole";
}

TEST(AvatarPictures, APictureTooLargeIsRefusedFromItsHeader) {
    const auto wide = AvatarPictures::DecodeAvatar(Bytes(Png(AvatarPictures::kMaxSide + 1, 4)));
    ASSERT_FALSE(wide);
    EXPECT_NE(wide.Error().find("larger than the limit"), std::string::npos) << wide.Error();
    EXPECT_FALSE(AvatarPictures::DecodeAvatar(Bytes("not a picture")));
}

class AvatarFetchTest : public qr::testing::ServicesTest {};

TEST_F(AvatarFetchTest, APictureArrivesInTheWidgetAndIsKeptForTheNextAsk) {
    const std::string png = Png(300, 200);
    LoopbackHttpServer server([&](const HttpRequestSeen& r) {
        CannedReply reply{200, r.target == "/Avatars/ann.png" ? png : std::string("missing")};
        if (r.target != "/Avatars/ann.png") reply.status = 404;
        reply.headers = {{"Content-Type", "image/png"}};
        return reply;
    });
    UseServer(server.Url("/"));
    AvatarPictures& pictures = world.System<AvatarPictures>();
    auto* image = world.CreateObject("Avatar")->AddComponent<ui::Image>();
    image->sprite = "IconAvatarNull";
    pictures.LoadImage(server.Url("/Avatars/ann.png"), Ref<ui::Image>(image));
    pictures.LoadImage(server.Url("/Avatars/missing.png"), Ref<ui::Image>(image));
    ASSERT_TRUE(StepUntil([&] { return pictures.Pending() == 0; }));
    const std::string sprite = image->sprite;
    EXPECT_EQ(sprite.rfind("Avatar/", 0), 0u) << "the failed fetch leaves the picture that arrived";
    const ui::Sprite* registered = world.System<ui::UiSystem>().sprites().Find(sprite);
    (void)registered;  // packed only when drawn; the name is what the widget holds

    // Asked again: at once, without a request.
    const std::size_t requests = server.RequestCount();
    std::string fetched;
    EXPECT_TRUE(pictures.Fetch(server.Url("/Avatars/ann.png"), [&](const std::string& s) { fetched = s; }));
    EXPECT_EQ(fetched, sprite);
    EXPECT_EQ(server.RequestCount(), requests);
}

// A new sprite costs the canvas a full repaint of its atlas, so a picture that arrives during a run is
// shown when the run is over.
TEST_F(AvatarFetchTest, APictureThatArrivesDuringARunWaitsForItsEnd) {
    const std::string png = Png(32, 32);
    LoopbackHttpServer server([&](const HttpRequestSeen&) { return CannedReply{200, png}; });
    UseServer(server.Url("/"));
    AvatarPictures& pictures = world.System<AvatarPictures>();
    auto* image = world.CreateObject("Avatar")->AddComponent<ui::Image>();
    image->sprite = "IconAvatarNull";
    Modules::run.statusGame = StatusGame::play;
    pictures.LoadImage(server.Url("/rival.png"), Ref<ui::Image>(image));
    ASSERT_TRUE(StepUntil([&] { return world.System<WebRequests>().pictures().InFlight() == 0; }));
    for (int i = 0; i < 5; ++i)
        world.Step(0.1f);
    EXPECT_EQ(image->sprite, "IconAvatarNull");
    EXPECT_EQ(pictures.Pending(), 1u);
    Modules::run.statusGame = StatusGame::over;
    world.Step(0.1f);
    EXPECT_EQ(std::string(image->sprite).rfind("Avatar/", 0), 0u);
    EXPECT_EQ(pictures.Pending(), 0u);
}

TEST_F(AvatarFetchTest, RefusedAddressesSendNothing) {
    LoopbackHttpServer server([](const HttpRequestSeen&) { return CannedReply{200, "x"}; });
    LoopbackHttpServer other([](const HttpRequestSeen&) { return CannedReply{200, "x"}; });
    UseServer(server.Url("/"));
    AvatarPictures& pictures = world.System<AvatarPictures>();
    auto* image = world.CreateObject("Avatar")->AddComponent<ui::Image>();
    image->sprite = "IconAvatarNull";
    EXPECT_FALSE(pictures.Fetch("Null", [](const std::string&) {}));
    pictures.LoadImage(other.Url("/a.png"), Ref<ui::Image>(image));
    pictures.LoadImage("Null", Ref<ui::Image>(image));
    ASSERT_TRUE(StepUntil([&] { return pictures.Pending() == 0; }));
    EXPECT_EQ(server.RequestCount() + other.RequestCount(), 0u);
    EXPECT_EQ(image->sprite, "IconAvatarNull");
}

TEST_F(AvatarFetchTest, APictureOverTheByteCapIsNotKept) {
    const std::string huge(WebRequests::PictureSettings().maxReplyBytes + 1, 'x');
    LoopbackHttpServer server([&](const HttpRequestSeen&) { return CannedReply{200, huge}; });
    UseServer(server.Url("/"));
    AvatarPictures& pictures = world.System<AvatarPictures>();
    bool arrived = false;
    ASSERT_TRUE(pictures.Fetch(server.Url("/big.png"), [&](const std::string&) { arrived = true; }));
    ASSERT_TRUE(StepUntil([&] { return pictures.Pending() == 0; }));
    EXPECT_FALSE(arrived);
}

}  // namespace
}  // namespace qr
