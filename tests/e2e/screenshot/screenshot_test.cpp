// The screenshot run of the real game binary: offscreen drawing by the GLES renderer, a PNG for every
// "shot" line of the script, each a real picture (not one flat colour). Skipped where no offscreen GL
// context can be made.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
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
