// The balloon ride and the bonus road in the real game binary: the bot plays the balloon world (see
// tests/support/balloon_world.h) headless; its run takes the city's balloon, flies, lands in the harbour,
// later takes the road's ticket, opens the prize box and comes back, and the run's summary line names the
// scenes it went through and what the prize paid.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/balloon_world.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

TEST(BalloonAndBonusRoad, TheBotFliesToTheHarbourRidesTheRoadAndIsPaid) {
    testing::TempDir dir;
    const std::string assets = testing::MakeBalloonWorld(dir.Path()).string();
    const auto run = testing::RunCommand("QUILLRUN_ASSETS=" + assets + " " + std::string(QUILLRUN_BINARY) +
                                         " --headless --autoplay --seed 1 --seconds 60 --data-dir " +
                                         (dir / "data").string() + " 2>&1");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::size_t first = run.output.find("{\"seed\":1,\"run\":0,");
    ASSERT_NE(first, std::string::npos) << run.output;
    const std::string line = run.output.substr(first, run.output.find('\n', first) - first);
    EXPECT_NE(line.find("\"balloon\":1"), std::string::npos) << line;
    EXPECT_NE(line.find("\"scenes\":[\"city\",\"harbour\",\"skyway\",\"harbour\""), std::string::npos)
        << "up from the city, down in the harbour, onto the road and back: " << line;
    const std::size_t prizes = line.find("\"prizes\":{\"boxes\":");
    ASSERT_NE(prizes, std::string::npos) << line;
    EXPECT_GE(std::stoi(line.substr(prizes + 18)), 1) << line;
    EXPECT_NE(line.find("\"crashes\":{\"front\":0,\"back\":0,\"backScene\":0,\"policeCatch\":0,\"other\":0}"),
              std::string::npos)
        << "the road's ways off end the road, never the run: " << line;
}

}  // namespace
}  // namespace qr
