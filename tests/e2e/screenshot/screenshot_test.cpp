// The screenshot run of the real game binary: offscreen drawing by the GLES renderer, a PNG for every
// "shot" line of the script, each a real picture (not one flat colour). Skipped where no offscreen GL
// context can be made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/image.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

using Outcome = testing::CommandOutcome;

Outcome RunGame(const std::string& arguments) {
    // The GL driver keeps allocations for the life of the process; in sanitizer builds they are not ours
    // to report, so the leak check is off for this child (the other e2e runs keep it).
    return testing::RunCommand("SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " +
                               std::string(QUILLRUN_BINARY) + " " + arguments + " 2>&1");
}

// How many distinct colours a picture holds, up to `enough`.
int DistinctColours(const Image& image, int enough) {
    std::vector<std::uint32_t> seen;
    for (int y = 0; y < image.height; y += 7)
        for (int x = 0; x < image.width; x += 7) {
            const std::uint8_t* p = image.Pixel(x, y);
            const std::uint32_t c = p[0] | (p[1] << 8) | (p[2] << 16);
            bool known = false;
            for (std::uint32_t s : seen)
                known = known || s == c;
            if (!known) seen.push_back(c);
            if (static_cast<int>(seen.size()) >= enough) return enough;
        }
    return static_cast<int>(seen.size());
}

TEST(ScreenshotRun, WritesRealPicturesAtTheMarkedMoments) {
    testing::TempDir dir;
    const std::string script = (dir / "shots.txt").string();
    std::ofstream(script) << "at 1.5 shot loading\n"
                             "scene MainGame 60\n"
                             "wait 2\n"
                             "shot menu\n"
                             "tap\n"
                             "wait 4\n"
                             "shot run\n";
    const std::string out = (dir / "pictures").string();
    const Outcome run =
        RunGame("--data-dir " + (dir / "data").string() + " --screenshot " + out + " --script " + script);
    if (run.exitCode == 2 && run.output.find("no offscreen GL context") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL context here";
    ASSERT_EQ(run.exitCode, 0) << run.output;
    for (const char* name : {"loading", "menu", "run"}) {
        std::ifstream file(out + "/" + name + ".png", std::ios::binary);
        ASSERT_TRUE(file) << name << "\n" << run.output;
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
        ASSERT_FALSE(bytes.empty()) << name;
        auto image = DecodePng(bytes);
        ASSERT_TRUE(image) << name;
        EXPECT_EQ(image.Value().width, 480) << name;
        EXPECT_EQ(image.Value().height, 800) << name;
        EXPECT_GE(DistinctColours(image.Value(), 8), 8) << name << " is not one flat colour";
    }
    EXPECT_NE(run.output.find("\"shots\":["), std::string::npos);
}

// ---- what a picture shows ----

struct Rgb {
    int r, g, b;
};

Rgb At(const Image& image, int x, int y) {
    const std::uint8_t* p = image.Pixel(x, y);
    return {p[0], p[1], p[2]};
}

bool Near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The share of pixels (sampled every 3) in a rect of the 480 x 800 picture that `test` accepts.
template <class F>
float Share(const Image& image, int x0, int y0, int x1, int y1, F&& test) {
    int in = 0, all = 0;
    for (int y = y0; y < y1; y += 3)
        for (int x = x0; x < x1; x += 3) {
            ++all;
            in += test(At(image, x, y)) ? 1 : 0;
        }
    return all ? static_cast<float>(in) / static_cast<float>(all) : 0.0f;
}

Image LoadPng(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), {});
    auto image = DecodePng(bytes);
    return image ? std::move(image.Value()) : Image{};
}

// The pause box of a real run: its panel and its buttons with their captions are drawn where the layout
// puts them; once resumed and counted down, nothing of either box is left on the screen.
TEST(ScreenshotRun, TheDialogsOfARealRunShowTheirPartsAndLeaveNothingBehind) {
    testing::TempDir dir;
    const std::string script = (dir / "pause.txt").string();
    std::ofstream(script) << "scene MainGame 60\n"
                             "wait 2\n"
                             "tap\n"
                             "wait 4\n"
                             "press Canvas/ContainUIPlay/ButtonPause\n"
                             "wait 0.6\n"
                             "shot pause\n"
                             "press Canvas/Dialogs/MesPauseGame/ButtonResume\n"
                             "wait 0.5\n"
                             "shot countdown\n"
                             "wait 4.5\n"
                             "shot resumed\n";
    const std::string out = (dir / "pictures").string();
    const Outcome run =
        RunGame("--data-dir " + (dir / "data").string() + " --screenshot " + out + " --script " + script);
    if (run.exitCode == 2 && run.output.find("no offscreen GL context") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL context here";
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Image pause = LoadPng(out + "/pause.png"), countdown = LoadPng(out + "/countdown.png"),
                resumed = LoadPng(out + "/resumed.png");
    ASSERT_FALSE(pause.Empty() || countdown.Empty() || resumed.Empty()) << run.output;
    const Rgb panel{0x14, 0x20, 0x3B}, green{0x33, 0xC0, 0x5A};
    auto isPanel = [&](Rgb c) { return Near(c, panel, 18); };
    auto isGreen = [&](Rgb c) { return Near(c, green, 40); };
    auto isWhite = [](Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; };
    // The box: 340 x 440 around (240, 380); its RESUME pill 250 x 70 around (240, 300) with its caption.
    EXPECT_GT(Share(pause, 90, 180, 390, 600, isPanel), 0.3f) << "the pause box's panel";
    EXPECT_GT(Share(pause, 130, 280, 350, 320, isGreen), 0.4f) << "the green RESUME button";
    EXPECT_GT(Share(pause, 170, 285, 310, 315, isWhite), 0.05f) << "its caption";
    // The countdown box shows its number; the pause box is gone.
    EXPECT_LT(Share(countdown, 130, 280, 350, 320, isGreen), 0.05f) << "the pause box after resuming";
    // Playing again: neither box, and no dimmed screen, is left.
    EXPECT_LT(Share(resumed, 90, 180, 390, 600, isPanel), 0.05f) << "a box left on the screen";
    EXPECT_LT(Share(resumed, 130, 280, 350, 320, isGreen), 0.05f);
}

// Phones and windows from 9:21 to 16:9 are filled edge to edge (no bars); beyond those shapes the picture
// keeps to the tallest (or widest) it is made for.
TEST(ScreenshotRun, FillsEveryScreenShapeFromNineByTwentyOneToSixteenByNine) {
    testing::TempDir dir;
    const std::string script = (dir / "run.txt").string();
    std::ofstream(script) << "scene MainGame 60\nwait 2\ntap\nwait 3\nshot run\n";
    const struct {
        int w, h;
        bool bars;
    } sizes[] = {{270, 600, false},  // the shape of a 1080 x 2400 phone, drawn small to keep the test quick
                 {270, 630, false},  // 9:21
                 {480, 270, false},  // 16:9
                 {200, 600, true}};  // 1:3, taller than the game is made for
    for (const auto& size : sizes) {
        const std::string name = std::to_string(size.w) + "x" + std::to_string(size.h);
        SCOPED_TRACE(name);
        const std::string out = (dir / name).string();
        const Outcome run = RunGame("--size " + name + " --data-dir " + (dir / ("data" + name)).string() +
                                    " --screenshot " + out + " --script " + script);
        if (run.exitCode == 2 && run.output.find("no offscreen GL context") != std::string::npos)
            GTEST_SKIP() << "no offscreen GL context here";
        ASSERT_EQ(run.exitCode, 0) << run.output;
        const Image image = LoadPng(out + "/run.png");
        ASSERT_EQ(image.width, size.w);
        ASSERT_EQ(image.height, size.h);
        auto black = [](Rgb c) { return c.r < 6 && c.g < 6 && c.b < 6; };
        const float topRows = Share(image, 0, 0, size.w, 12, black);
        const float bottomRows = Share(image, 0, size.h - 12, size.w, size.h, black);
        const float sides = Share(image, 0, size.h / 3, 12, size.h / 2, black);
        if (size.bars) {
            EXPECT_GT(topRows, 0.95f);
            EXPECT_GT(bottomRows, 0.95f);
        } else {
            EXPECT_LT(topRows, 0.05f) << "a bar at the top";
            EXPECT_LT(bottomRows, 0.05f) << "a bar at the bottom";
            EXPECT_LT(sides, 0.05f) << "a bar at the side";
        }
    }
}

// The script behind the README's pictures plays through without the screen: every press reaches a button
// that answers it, the flight gathers coins, and it ends on the first run's gift.
TEST(ScreenshotRun, TheDocumentedScriptPlaysThroughARun) {
    testing::TempDir dir;
    const Outcome run = RunGame("--headless --data-dir " + (dir / "data").string() + " --script " +
                                std::string(QR_SOURCE_DIR) + "/docs/screenshots/run/shots.txt");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string last = run.output.substr(run.output.rfind('{'));
    EXPECT_NE(last.find("\"state\":\"over\""), std::string::npos) << last;
    const std::size_t coins = last.find("\"coins\":");
    ASSERT_NE(coins, std::string::npos) << last;
    EXPECT_GT(std::atoi(last.c_str() + coins + 8), 30) << last;
}

TEST(ScreenshotRun, ShotNamesCannotLeaveTheFolder) {
    testing::TempDir dir;
    const std::string script = (dir / "bad.txt").string();
    std::ofstream(script) << "shot ../outside\n";
    const Outcome run = RunGame("--data-dir " + (dir / "data").string() + " --screenshot " +
                                (dir / "pictures").string() + " --script " + script);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("a shot name is letters, digits"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace qr
