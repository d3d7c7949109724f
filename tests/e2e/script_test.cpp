// Input scripts: the parser's messages for bad lines, and a scripted headless run of the real game from the
// menu through a minute of play, read back from its JSON summary.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "game/automation/script_input.h"
#include "game/state/services.h"
#include "scenes/stand_ins.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

// Checks input scripts at two levels. The parser tests call ParseScript in process and compare the
// flat event list or the start of the error text. The run tests write a script into a temporary
// folder, start the game binary as a child process through RunGame, and judge it by exit code and
// printed text, where the last JSON object is the summary of the run. Saved data lives in the
// folder given by --data-dir, so runs that share a folder share progress and runs with separate
// folders do not.
TEST(ScriptParser, ReadsEveryCommand) {
    std::string error;
    auto script = ParseScript(
        "# a comment\n"
        "scene MainGame\n"
        "at 1.5 tap\n"
        "tap 10 20   # trailing comment\n"
        "doubletap\n"
        "swipe left\n"
        "swipe up 80\n"
        "back\n"
        "press Canvas/ContainUIMenu/ButtonSetting\n"
        "wait 0.5\n"
        "at 3\n"
        "run 60\n",
        error);
    ASSERT_TRUE(script) << error;
    using T = ScriptEvent::Type;
    // Only the types are collected first, so a command that expands into the wrong number of
    // events shows up as a list mismatch before the index checks below are read.
    std::vector<T> types;
    for (const ScriptEvent& e : script->events)
        types.push_back(e.type);
    // One command may become several events: a tap is Down and Up, a double tap is two taps with a
    // WaitFor between them, and a swipe is Down, two Moves and Up. An "at" with a time is a
    // WaitUntil of its own, placed ahead of whatever follows it on the line, while both "wait" and
    // "run" become WaitFor. The twelve script lines, one of them a comment, give 24 events.
    const std::vector<T> expected = {
        T::WaitScene, T::WaitUntil, T::Down, T::Up,   T::Down,  T::Up,      T::Down,      T::Up,
        T::WaitFor,   T::Down,      T::Up,   T::Down, T::Move,  T::Move,    T::Up,        T::Down,
        T::Move,      T::Move,      T::Up,   T::Back, T::Press, T::WaitFor, T::WaitUntil, T::WaitFor};
    EXPECT_EQ(types, expected);
    EXPECT_EQ(script->events[4].point, (Vec2{10, 20}));
    EXPECT_EQ(script->events[4].line, 4);
    // Index 14 is the Up of the first swipe. It ends at x 90 after 150 to the left, which puts the
    // start at (240, 400). The second swipe ends at y 320, so y grows downward.
    EXPECT_EQ(script->events[14].point, (Vec2{90, 400})) << "swipe left 150 from the centre";
    EXPECT_EQ(script->events[18].point, (Vec2{240, 320})) << "swipe up 80: toward the top";
    EXPECT_EQ(script->events.back().seconds, 60);
}

TEST(ScriptParser, ShownWaitsForAnObjectAtMostTheGivenSeconds) {
    std::string error;
    auto script = ParseScript("shown Canvas/Dialogs/ResultOnlineBox 90\nshown Canvas/Panels\n", error);
    ASSERT_TRUE(script) << error;
    // This has to be an ASSERT, because the checks below index both events and would read past the
    // end of a shorter list.
    ASSERT_EQ(script->events.size(), 2u);
    EXPECT_EQ(script->events[0].type, ScriptEvent::Type::WaitShown);
    EXPECT_EQ(script->events[0].name, "Canvas/Dialogs/ResultOnlineBox");
    EXPECT_EQ(script->events[0].seconds, 90);
    EXPECT_EQ(script->events[1].seconds, 30) << "as long as a scene wait by default";
    EXPECT_FALSE(ParseScript("shown", error));
    // rfind with position 0 can match only at the very start, so this is a "starts with" test: the
    // message may go on after the quoted part without failing here.
    EXPECT_EQ(error.rfind("line 1: shown needs an object path", 0), 0u) << error;
}

TEST(ScriptParser, BadLinesNameTheLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"tap\njump\n", "line 2: unknown command \"jump\""},
        {"swipe sideways", "line 1: unknown swipe direction \"sideways\""},
        {"swipe", "line 1: swipe needs a direction"},
        {"swipe left -5", "line 1: swipe distance must be"},
        {"wait", "line 1: wait needs a number of seconds"},
        {"wait -1", "line 1: wait needs a number of seconds"},
        {"run soon", "line 1: run needs a number of seconds"},
        {"at 2 tap\nat 1 tap", "line 2: at 1 comes before the earlier at 2"},
        {"at x tap", "line 1: at needs a time in seconds"},
        {"tap 10", "line 1: a point is two numbers"},
        {"tap 10 nan", "line 1: a point is two numbers"},
        {"back now", "line 1: back takes nothing"},
        {"press", "line 1: press needs one object path"},
        {"\n\n  scene", "line 3: scene needs a scene name"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, error)) << c.text;
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << "got: " << error;
    }
    std::string error;
    // A file that cannot be opened has no line to name, so the text is looked for anywhere in the
    // message instead of at its start.
    EXPECT_FALSE(LoadScriptFile("/nonexistent/run.txt", error));
    EXPECT_NE(error.find("cannot read the script"), std::string::npos);
}

using Outcome = testing::CommandOutcome;

Outcome RunGame(const std::string& arguments) {
    // The error stream is merged into the output, so the tests can find error messages and the
    // JSON summary in one string. The arguments are pasted in unquoted, so the shell interprets
    // them.
    return testing::RunCommand(std::string(QUILLRUN_BINARY) + " " + arguments + " 2>&1");
}

TEST(ScriptedRun, PlaysAMinuteFromTheMenu) {
    testing::TempDir dir;
    const std::string scriptPath = (dir / "run.txt").string();
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before the game is started to read it.
    std::ofstream(scriptPath) << "scene MainGame\n"
                                 "wait 0.5\n"
                                 "tap            # tap to play\n"
                                 "wait 2\n"
                                 "swipe left\n"
                                 "wait 0.5\n"
                                 "swipe right\n"
                                 "doubletap\n"
                                 "back           # pause\n"
                                 "wait 1\n"
                                 "back           # resume\n"
                                 "run 60\n";
    // The waits add up to 0.5 + 2 + 0.5 + 1 + 60 = 64 s, more than the 60 s allowed by --seconds.
    // The limit therefore ends the run in the middle of the last command, and the summary shows a
    // time of 60.0 with the game still in play.
    const Outcome run =
        RunGame("--headless --seconds 60 --script " + scriptPath + " --data-dir " + dir.Path().string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // One JSON line at the end.
    const std::string last = run.output.substr(run.output.rfind('{'));
    EXPECT_NE(last.find("\"scene\":\"MainGame\""), std::string::npos) << last;
    EXPECT_NE(last.find("\"state\":\"play\""), std::string::npos) << last;
    EXPECT_NE(last.find("\"time\":60.0"), std::string::npos) << last;
    EXPECT_NE(last.find("\"segmentsPlaced\":"), std::string::npos) << last;
    EXPECT_NE(last.find("\"segmentsRecycled\":"), std::string::npos) << last;
    // The speed ramps up every 3 s of play from 0.78.
    const std::size_t speed = last.find("\"speed\":");
    ASSERT_NE(speed, std::string::npos);
    // The key with its quotes and colon is 8 characters long, so the number starts at speed + 8,
    // and stod stops at the first character that is not part of it.
    EXPECT_GT(std::stod(last.substr(speed + 8)), 0.78) << last;
}

TEST(ScriptedRun, ReportsBadScriptsAndMissingButtons) {
    testing::TempDir dir;
    const std::string bad = (dir / "bad.txt").string();
    std::ofstream(bad) << "tap\nfly away\n";
    Outcome run = RunGame("--headless --script " + bad + " --data-dir " + dir.Path().string());
    // Exit code 2 means the script was refused before play. The two cases below parse without
    // error and fail while the game is running, which gives exit code 1.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("bad.txt: line 2: unknown command \"fly\""), std::string::npos) << run.output;

    const std::string missing = (dir / "missing.txt").string();
    // The path is well formed, so the parser accepts it. Only the press itself, once the scene is
    // up, can find that no such button exists, and the error still names the script line it came
    // from.
    std::ofstream(missing) << "scene MainGame\npress Canvas/NoSuchButton\nwait 0.1\n";
    run = RunGame("--headless --script " + missing + " --data-dir " + dir.Path().string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("missing.txt: line 2: no usable button at \"Canvas/NoSuchButton\""),
              std::string::npos)
        << run.output;

    // A button that exists but that nothing answers yet: the press did nothing, and the script says so.
    const std::string dead = (dir / "dead.txt").string();
    std::ofstream(dead) << "scene MainGame\npress Canvas/ContainUIMenu/ButShareVideo\nwait 0.1\n";
    run = RunGame("--headless --script " + dead + " --data-dir " + dir.Path().string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find(
                  "dead.txt: line 2: nothing handled the press of \"Canvas/ContainUIMenu/ButShareVideo\""),
              std::string::npos)
        << run.output;
}

TEST(WindowRun, WithoutADisplaySaysSoInsteadOfRunningUnseen) {
    testing::TempDir dir;
    // Removing the three variables for the child process alone hides a display the test itself may
    // be running under. The frame count keeps the run short if a window opens all the same.
    const Outcome run = testing::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                            std::string(QUILLRUN_BINARY) + " --frames 30 --data-dir " +
                                            dir.Path().string() + " 2>&1");
    // The skip needs both a missing message and exit code 0. A run that fails for another reason
    // falls through to the checks below and is reported as a failure.
    if (run.output.find("no display was found") == std::string::npos && run.exitCode == 0)
        GTEST_SKIP() << "a display is there: " << run.output;
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("no display was found"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("try --headless"), std::string::npos) << run.output;
}

// A script that cannot be one stops the run before it starts; these once played with no script and exit 0,
// or (an endless file) aborted on allocation.
TEST(ScriptedRun, WhatIsNoScriptStopsTheRunWithExitTwo) {
    testing::TempDir dir;
    const std::string dataDir = " --data-dir " + dir.Path().string();
    // The script values go into a shell command, so the pair of single quotes becomes an empty
    // argument. A bare empty string would vanish, and --script would take the next option as its
    // value.
    const struct {
        std::string script;
        std::string message;
    } cases[] = {
        {"''", "quillrun: --script needs a file"},
        {dir.Path().string(), "quillrun: " + dir.Path().string() + ": a folder, not a script"},
        {"/dev/zero", "quillrun: /dev/zero: larger than 256 KiB"},
    };
    for (const auto& c : cases) {
        const Outcome run = RunGame("--headless --script " + c.script + dataDir);
        EXPECT_EQ(run.exitCode, 2) << c.script << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.script << ": " << run.output;
        // The summary carries a "scene" field, so its absence shows that the run ended before
        // there was anything to report.
        EXPECT_EQ(run.output.find("\"scene\""), std::string::npos) << c.script << ": it did not play";
    }
}

}  // namespace
}  // namespace qr

namespace qr {
namespace {

// Finds the first occurrence of the key and returns its value as text. A quoted value comes back
// without its quotes and ends at the next quote, with no handling of escapes; any other value ends
// at the next comma or closing brace, so "nearestZ":1.5, gives 1.5. A missing field gives an empty
// string, which stoi and stod reject by throwing.
std::string JsonField(const std::string& json, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    std::size_t at = json.find(key);
    if (at == std::string::npos) return {};
    at += key.size();
    if (json[at] == '"') {
        std::size_t end = json.find('"', at + 1);
        return json.substr(at + 1, end - at - 1);
    }
    return json.substr(at, json.find_first_of(",}", at) - at);
}

// A run left from the pause box saves where the track stood; the next launch lays the track on the same
// segment codes, in the same order, at the same offset.
TEST(ScriptedRun, RestartResumesTheTrackWhereTheLastRunLeftIt) {
    testing::TempDir dir;
    // Where a new player's track starts: the run below must have moved the saved position away from it.
    testing::TempDir freshDir;
    const std::string look = (freshDir / "look.txt").string();
    std::ofstream(look) << "scene MainGame\nwait 0.5\n";
    const Outcome run0 = RunGame("--headless --script " + look + " --data-dir " + freshDir.Path().string());
    ASSERT_EQ(run0.exitCode, 0) << run0.output;
    // Taking the text from the last opening brace drops any log lines before the summary. It works
    // only while the summary is a flat object, since a nested one would move the last brace.
    const std::string end0 = run0.output.substr(run0.output.rfind('{'));

    const std::string first = (dir / "first.txt").string();
    std::ofstream(first) << "scene MainGame\n"
                            "wait 0.5\n"
                            "tap\n"
                            "wait 25\n"
                            "back           # pause\n"
                            "wait 0.5\n"
                            "press Canvas/Dialogs/MesPauseGame/ButtonHome\n"
                            "wait 1\n";
    const Outcome run1 = RunGame("--headless --script " + first + " --data-dir " + dir.Path().string());
    ASSERT_EQ(run1.exitCode, 0) << run1.output;
    const std::string end1 = run1.output.substr(run1.output.rfind('{'));
    EXPECT_EQ(JsonField(end1, "state"), "menu") << end1;
    // At least one segment must have been recycled. Otherwise the track might still be the
    // starting one, and the comparisons below would prove little.
    ASSERT_GT(std::stoi(JsonField(end1, "segmentsRecycled")), 0) << "the run went some way: " << end1;

    const std::string second = (dir / "second.txt").string();
    // This script never taps, so the game stays in the menu and the summary describes the track as
    // it was laid at launch.
    std::ofstream(second) << "scene MainGame\nwait 0.5\n";
    const Outcome run2 = RunGame("--headless --script " + second + " --data-dir " + dir.Path().string());
    ASSERT_EQ(run2.exitCode, 0) << run2.output;
    const std::string end2 = run2.output.substr(run2.output.rfind('{'));
    // JsonField returns an empty string for a missing field, and two empty strings would compare
    // equal below, so the field has to be shown to exist first.
    EXPECT_FALSE(JsonField(end2, "track").empty()) << end2;
    EXPECT_NE(JsonField(end2, "track"), JsonField(end0, "track")) << "Home saved nothing: " << end2;
    EXPECT_EQ(JsonField(end2, "track"), JsonField(end1, "track")) << end1 << "\n" << end2;
    EXPECT_NEAR(std::stod(JsonField(end2, "nearestZ")), std::stod(JsonField(end1, "nearestZ")), 1e-3);
}

}  // namespace
}  // namespace qr
