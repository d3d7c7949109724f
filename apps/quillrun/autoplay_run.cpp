#include "apps/quillrun/autoplay_run.h"

#include <algorithm>
#include <cstdarg>

#include "apps/quillrun/real_time_pacer.h"
#include "apps/quillrun/run_summary.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/automation/autoplay_bot.h"
#include "game/platform/device_info_fake.h"
#include "game/platform/pointer_input.h"
#include "game/state/modules.h"
#include "game/track/terrain_controller.h"
#include "scenes/game_scenes.h"

namespace qr {
namespace {

// Names of the pickup kinds a run can count (every TypeItems value; coins are counted apart).
constexpr std::array<const char*, RunStatsCounters::kItemKinds> kItemNames{
    "coin",       "key",          "sneaker",   "magnet",     "jetpack",     "trampoline", "xpoint",
    "hoverboard", "scoreBooster", "headStart", "mysteryBox", "hoverbike",   "balloon",    "missions",
    "challenge",  "nextGate",     "roadBonus", "boxBonus",   "startTunner", "endTunner"};
constexpr std::array<const char*, RunStatsCounters::kCrashKinds> kCrashNames{"front", "back", "backScene",
                                                                             "policeCatch"};

bool InPlay(StatusGame s) {
    return s == StatusGame::play || s == StatusGame::bonusEffect || s == StatusGame::flyScene;
}

// Appends printf-style text to a fixed buffer; the line is cut rather than overrun. A C variadic with the
// format attribute, so both compilers check every format against its arguments.
class LineWriter {
  public:
    [[gnu::format(printf, 2, 3)]] void Add(const char* format, ...) {
        if (used_ >= sizeof buffer_) return;
        std::va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(buffer_ + used_, sizeof buffer_ - used_, format, args);
        va_end(args);
        if (n > 0) used_ = std::min(sizeof buffer_ - 1, used_ + static_cast<std::size_t>(n));
    }
    std::string str() const { return std::string(buffer_, used_); }

  private:
    char buffer_[4096] = {};
    std::size_t used_ = 0;
};

}  // namespace

std::string AutoplayRunJson(const AutoplayRunRecord& run) {
    const RunStatsCounters& c = run.counters;
    LineWriter w;
    w.Add(
        "{\"seed\":%llu,\"run\":%d,\"end\":\"%s\",\"score\":%.2f,\"coins\":%d,\"distance\":%.2f,\"duration\":"
        "%.3f",
        static_cast<unsigned long long>(run.seed), run.index, run.finished ? "over" : "time",
        static_cast<double>(run.score), run.coins, run.distance, run.duration);
    // Power-ups and other pickups taken, by kind (coins and the gate and tunnel markers are left out).
    w.Add(",\"powerUps\":{");
    bool first = true;
    for (std::size_t i = 0; i < kItemNames.size(); ++i) {
        const auto kind = static_cast<TypeItems>(i);
        if (kind == TypeItems::coin || kind == TypeItems::nextGate || kind == TypeItems::startTunner ||
            kind == TypeItems::endTunner)
            continue;
        w.Add("%s\"%s\":%d", first ? "" : ",", kItemNames[i], c.pickups[i]);
        first = false;
    }
    w.Add("},\"stumbles\":%d,\"crashes\":{", c.stumbles);
    int reported = 0;
    for (std::size_t i = 0; i < kCrashNames.size(); ++i) {
        w.Add("%s\"%s\":%d", i ? "," : "", kCrashNames[i], c.crashes[i]);
        reported += c.crashes[i];
    }
    // Ends of play nobody reported a kind for (leaving the world, or a crash path without the report).
    w.Add(",\"other\":%d}", std::max(0, run.crashesSeen - reported));
    w.Add(",\"revivals\":%d", std::max(c.revivals, run.revivalsSeen));
    w.Add(",\"fellOut\":%d", c.fallsOutOfWorld);
    // Coins laid (shown on the track) and taken, by segment, then those laid for flights and each flight's.
    w.Add(",\"coinsBySegment\":{");
    for (std::size_t i = 0; i < c.segmentCount; ++i) {
        const std::string_view code = RunStats::CodeOf(c.segmentCoins[i]);
        w.Add("%s\"%.*s\":[%d,%d]", i ? "," : "", static_cast<int>(code.size()), code.data(),
              c.segmentCoins[i].laid, c.segmentCoins[i].taken);
    }
    w.Add("},\"flightCoins\":[%d,%d],\"flights\":[", c.flightCoinsLaid, c.flightCoinsTaken);
    for (std::size_t i = 0; i < run.flightCount; ++i)
        w.Add("%s[%d,%d]", i ? "," : "", run.flights[i].laid, run.flights[i].taken);
    w.Add("]");
    return w.str() + RideSummaryJson(c) + "}";
}

AutoplaySession::AutoplaySession(World& world, std::uint64_t seed) : world_(world), seed_(seed) {}

void AutoplaySession::Start(const std::function<void(World&)>& registerMore) {
    world_.System<PointerInput>().SetScreenSize(480, 800);
    // The bot goes before the script player it feeds, so a gesture it sends plays in the same frame.
    bot_ = &world_.System<AutoplayBot>();
    RegisterGameScenes(world_);
    if (registerMore) registerMore(world_);
    world_.LoadSceneNow("Loading");
    lastState_ = static_cast<int>(Modules::run.statusGame);
}

void AutoplaySession::StepFrame() {
    if (skipTutorial && Modules::profile.gameGuide == "YES" && world_.activeScene() == "MainGame" &&
        Modules::run.statusGame == StatusGame::menu) {
        Modules::profile.gameGuide = "NO";
        Modules::Save(Modules::profile.gameGuide);
    }
    world_.Step(kFrameSeconds);
    const StatusGame state = Modules::run.statusGame;
    const auto last = static_cast<StatusGame>(lastState_);
    if (!inRun_ && state == StatusGame::play) BeginRun();
    if (inRun_) {
        if (InPlay(last) && state == StatusGame::over) ++run_.crashesSeen;
        if (last == StatusGame::over && InPlay(state)) ++run_.revivalsSeen;
        TrackDistance();
        TrackFlights();
        if (state != StatusGame::menu) {
            // Taken every frame: a page that is missing resets the main screen in the frame the run ends.
            run_.score = Modules::run.scorePlayer;
            run_.coins = Modules::run.coinPlayer;
        }
        if ((state == StatusGame::over && Modules::run.showScorePlay) || state == StatusGame::menu)
            EndRun(true);
    }
    // The counts of the next run start at the menu, where the first coins of its track are shown already.
    if (!inRun_ && state == StatusGame::menu && last != StatusGame::menu) RunStats::Clear();
    lastState_ = static_cast<int>(state);
}

void AutoplaySession::FinishOpenRun() {
    if (inRun_) EndRun(false);
}

void AutoplaySession::BeginRun() {
    inRun_ = true;
    const int index = runsEnded_;
    run_ = AutoplayRunRecord{};
    run_.seed = seed_;
    run_.index = index;
    playStartedAt_ = world_.time().timeAsDouble();
    distanceMark_ = nullptr;
}

void AutoplaySession::EndRun(bool finished) {
    run_.finished = finished;
    run_.duration = world_.time().timeAsDouble() - playStartedAt_;
    if (flying_ && run_.flightCount < run_.flights.size()) {
        const RunStatsCounters& c = RunStats::counters;
        run_.flights[run_.flightCount++] = {c.flightCoinsLaid - flightStart_.laid,
                                            c.flightCoinsTaken - flightStart_.taken};
    }
    flying_ = false;
    run_.counters = RunStats::counters;
    inRun_ = false;
    ++runsEnded_;
    if (onRunEnd) onRunEnd(run_);
}

void AutoplaySession::TrackFlights() {
    const bool flying = Modules::run.useRocket || Modules::run.useCable || Modules::run.useJumper;
    const RunStatsCounters& c = RunStats::counters;
    if (flying && !flying_) flightStart_ = {c.flightCoinsLaid, c.flightCoinsTaken};
    if (!flying && flying_ && run_.flightCount < run_.flights.size())
        run_.flights[run_.flightCount++] = {c.flightCoinsLaid - flightStart_.laid,
                                            c.flightCoinsTaken - flightStart_.taken};
    flying_ = flying;
}

void AutoplaySession::TrackDistance() {
    const StatusGame state = Modules::run.statusGame;
    TerrainController* terrain = TerrainController::current.Get();
    if (!terrain || terrain->listShowTerrain.empty() ||
        (state != StatusGame::play && state != StatusGame::bonusEffect)) {
        distanceMark_ = nullptr;  // the crash effect rolls the track back: not distance run
        return;
    }
    if (const GameObject* mark = distanceMark_.Get(); mark && mark->activeInHierarchy()) {
        const float moved = distanceMarkZ_ - mark->transform()->position().z;
        if (moved > 0) run_.distance += static_cast<double>(moved);
    }
    distanceMark_ = terrain->listShowTerrain.back();
    if (const GameObject* mark = distanceMark_.Get()) distanceMarkZ_ = mark->transform()->position().z;
}

int RunAutoplay(World& world, const CommandLine& line, std::FILE* out, std::FILE* err) {
    (void)err;
    // A fixed device: the same identifier, language and local clock on every machine and every run.
    ScopedFakeDevice device;
    AutoplaySession session(world, line.seed);
    int finished = 0;
    session.onRunEnd = [&](const AutoplayRunRecord& run) {
        std::fprintf(out, "%s\n", AutoplayRunJson(run).c_str());
        finished += run.finished ? 1 : 0;
    };
    session.Start();
    session.bot().settings.reactionSeconds = static_cast<float>(line.reactionMs) / 1000.0f;
    session.bot().settings.mistakes = static_cast<float>(line.mistakes);
    session.bot().settings.race = line.race;
    const double seconds = line.seconds > 0 ? line.seconds : 60.0;
    // A game whose time stands still (a pause nobody ends) still stops, by the unscaled clock.
    const double realLimit = seconds * 4 + 60;
    const RealTimePacer pacer(line.realtime);
    for (;;) {
        const Time& t = world.time();
        if (t.timeAsDouble() + kTimeEpsilon >= seconds) break;
        if (line.frames > 0 && t.frameCount() >= line.frames) break;
        if (t.unscaledTimeAsDouble() >= realLimit) break;
        pacer.WaitUntil(world.time().unscaledTimeAsDouble());
        session.StepFrame();
    }
    session.FinishOpenRun();
    const AutoplayBot& bot = session.bot();
    std::fprintf(out,
                 "{\"seed\":%llu,\"runs\":%d,\"finished\":%d,\"time\":%.3f,\"frames\":%llu,\"swipes\":%d,"
                 "\"taps\":%d,\"presses\":%d,\"laneSpeed\":%.2f,\"riseSeconds\":%.3f,\"airSeconds\":%.3f}\n",
                 static_cast<unsigned long long>(line.seed), session.runsEnded(), finished,
                 world.time().timeAsDouble(), static_cast<unsigned long long>(world.time().frameCount()),
                 bot.counts().swipes, bot.counts().taps, bot.counts().presses,
                 static_cast<double>(bot.laneSpeed()), static_cast<double>(bot.riseSeconds()),
                 static_cast<double>(bot.airSeconds()));
    // How the bot's hands played, when they were a person's (the plain bot's line stays as it was).
    if (line.reactionMs > 0 || line.mistakes > 0)
        std::fprintf(out, "{\"reactionMs\":%d,\"mistakes\":%.3f,\"mistakesMade\":%d}\n", line.reactionMs,
                     line.mistakes, bot.mistakesMade());
    if (line.race) std::fprintf(out, "{%s}\n", RaceSummaryFields().c_str());
    return 0;
}

}  // namespace qr
