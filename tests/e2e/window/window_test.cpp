// The game in a window (SDL's offscreen driver, frames paced as on a display): it reports the first drawn
// frame of the main menu and stops there (what the launch benchmark times), and it plays an input script
// as the headless runs do. Skipped where no window can be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "apps/quillrun/command_line.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

using Outcome = testing::CommandOutcome;

Outcome RunWindow(const std::string& arguments) {
    // The GL driver keeps its allocations for the life of the process: not ours to report.
    return testing::RunCommand("SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 " +
                               std::string(QUILLRUN_BINARY) + " " + arguments + " 2>&1");
}

bool NoWindow(const Outcome& run) {
    return run.exitCode == 1 && run.output.find("no window could be opened") != std::string::npos;
}

double Field(const std::string& text, const char* name) {
    const std::string key = std::string("\"") + name + "\":";
    const std::size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::atof(text.c_str() + at + key.size());
}

TEST(WindowRun, ExitAtMenuMeasuresTheWindowOnly) {
    for (const char* other : {"--headless", "--screenshot"}) {
        std::string error;
        std::vector<std::string> args{"--exit-at-menu", other};
        if (std::string(other) == "--screenshot") args.push_back("pictures");
        EXPECT_FALSE(ParseCommandLine(args, error)) << other;
        EXPECT_EQ(error.rfind("--exit-at-menu measures the window", 0), 0u) << error;
    }
    std::string error;
    EXPECT_TRUE(ParseCommandLine({"--exit-at-menu"}, error)) << error;
}

TEST(WindowRun, ReportsTheFirstDrawnMenuFrameAndStops) {
    testing::TempDir dir;
    const Outcome run = RunWindow("--data-dir " + (dir / "data").string() + " --exit-at-menu");
    if (NoWindow(run)) GTEST_SKIP() << "no window here";
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("{\"menuDrawn\":"), std::string::npos) << run.output;
    const double game = Field(run.output, "gameSeconds"),
                 prescribed = Field(run.output, "prescribedWaitSeconds");
    EXPECT_GT(prescribed, 2.2);  // 1 s, the segments one per physics step, 1.2 s
    EXPECT_GE(game + 1e-3, prescribed);
    EXPECT_LT(game, prescribed + 0.1) << "start-up waits more than it must, in game time";
    EXPECT_GE(Field(run.output, "secondsSinceMain"), game - 0.05);
}

TEST(WindowRun, PlaysItsScriptAndStopsAfterItsSeconds) {
    testing::TempDir dir;
    const std::string script = (dir / "press.txt").string();
    // A button that does not exist: the script's error shows that the window played it.
    std::ofstream(script) << "scene MainGame 30\npress Canvas/NoSuchButton\n";
    const Outcome run =
        RunWindow("--data-dir " + (dir / "data").string() + " --script " + script + " --seconds 3.5");
    if (NoWindow(run)) GTEST_SKIP() << "no window here";
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("no usable button at \"Canvas/NoSuchButton\""), std::string::npos)
        << run.output;
}

}  // namespace
}  // namespace qr
