// quillmark-shot from the outside: options, key syntax, the state and flags lines, the picture, exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_fixture.h"

namespace quillmark {
namespace {

using testing::readFileBytes;
using testing::readPng;
using testing::TempDir;

// Runs quillmark-shot through the shell and checks its exit status, printed lines, error text and
// the PNG it writes. shot() quotes the arguments, captures both streams in files and hands them
// back in a ShotResult, from which stateLine() and flagsLine() pick the last two printed lines.
// The capture files, the pictures and kribo12.sav are named relative to the current directory. A
// progress file saved by one run is found by the next, so the order of runs within a test matters.
struct ShotResult {
    int status = -1;
    std::vector<std::string> out;  // the lines of standard output
    std::string err;
};

// Single quotes for the shell; every argument here is ours, a quote inside is closed and escaped.
std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') {
            // Closes the string, adds a bare quote and opens the string again: it's becomes
            // 'it'\''s'.
            q += "'\\''";
        } else {
            q += c;
        }
    }
    return q + "'";
}

ShotResult shot(const std::vector<std::string>& args) {
    std::string command = quoted(QUILLMARK_SHOT);
    for (const std::string& a : args) command += " " + quoted(a);
    // Added unquoted, so that the shell acts on the redirections. Two calls at once in one
    // directory would overwrite each other's capture files.
    command += " >shot.out 2>shot.err";
    const int raw = std::system(command.c_str());
    ShotResult r;
    // system() returns a wait status, not an exit code. If the shell did not exit normally the
    // result is -1; for a program killed by a signal the shell itself exits above 128. Neither can
    // pass for 0 or 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::istringstream out(readFileBytes("shot.out"));
    for (std::string line; std::getline(out, line);) r.out.push_back(line);
    r.err = readFileBytes("shot.err");
    std::filesystem::remove("shot.out");
    std::filesystem::remove("shot.err");
    return r;
}

std::string stateLine(const ShotResult& r) {
    // Counted from the end, so lines printed earlier do not matter. The size check comes first
    // because size() - 2 would wrap around for fewer than two lines.
    return r.out.size() >= 2 ? r.out[r.out.size() - 2] : "";
}
std::string flagsLine(const ShotResult& r) {
    return r.out.empty() ? "" : r.out.back();
}

class Shot : public ::testing::Test {
protected:
    TempDir dir;
};

struct StateCase {
    const char* keys;
    const char* state;
    int height;
};

TEST_F(Shot, StateLineNamesWhereTheRunStopped) {
    // clang-format off
    const StateCase cases[] = {
        {"",          "state: title",    480},
        {"x",         "state: play",     480},
        {"x/",        "state: solution", 480},
        {"x{esc}",    "state: save",     480},
        {"x{esc}n",   "state: closing",  400},
        {"{esc}",     "state: closing",  400},
        {"x/q{esc}",  "state: save",     480},
    };
    // clang-format on
    for (const StateCase& c : cases) {
        // The first case passes an empty string, which quoted() keeps as an argument of its own,
        // so --keys must accept an empty value.
        const ShotResult r = shot({"--keys", c.keys, "--out", "screen.png"});
        EXPECT_EQ(r.status, 0) << c.keys << ": " << r.err;
        EXPECT_EQ(stateLine(r), c.state) << c.keys;
        const RgbImage image = readPng("screen.png");
        EXPECT_EQ(image.width, 640) << c.keys;
        EXPECT_EQ(image.height, c.height) << c.keys;
        // Removed so that a later case that writes no picture is not judged by this one.
        std::filesystem::remove("screen.png");
    }
}

TEST_F(Shot, ContinueStateAfterASavedGame) {
    // The saved Q is what makes the next run stop at the Continue question on the same x that
    // otherwise leads straight to play.
    ASSERT_EQ(shot({"--keys", "xQ{esc}y", "--out", "saved.png"}).status, 0);
    ASSERT_TRUE(std::filesystem::exists("kribo12.sav"));
    const ShotResult r = shot({"--keys", "x", "--out", "prompt.png"});
    EXPECT_EQ(stateLine(r), "state: continue");
    EXPECT_EQ(stateLine(shot({"--keys", "xc", "--out", "play.png"})), "state: play");
}

TEST_F(Shot, FlagsLineIsTheFlagByteAtThatMoment) {
    EXPECT_EQ(flagsLine(shot({"--out", "a.png"})), "flags: 0x00");
    EXPECT_EQ(flagsLine(shot({"--keys", "x", "--out", "a.png"})), "flags: 0x40");
    EXPECT_EQ(flagsLine(shot({"--flags", "0x20", "--keys", "x", "--out", "a.png"})), "flags: 0x40");
    // Play shows 0x40 whatever was passed in, and the closing page shows the starting 0x20 again.
    EXPECT_EQ(flagsLine(shot({"--flags", "0x20", "--keys", "x{esc}n", "--out", "a.png"})), "flags: 0x20");
    EXPECT_EQ(flagsLine(shot({"--flags", "0x9f", "--keys", "{esc}", "--out", "a.png"})), "flags: 0x9F");
    EXPECT_EQ(flagsLine(shot({"--keys", "x{right}{numlock}", "--out", "a.png"})), "flags: 0x60");
    EXPECT_EQ(flagsLine(shot({"--keys", "x{right}{capslock}{esc}n", "--out", "a.png"})), "flags: 0x40");
}

TEST_F(Shot, NamedKeysAndLiteralBraceReachTheGame) {
    // {right} moves off cell 1, {{ is a "{" that play ignores, {f1} too: the picture equals plain moves.
    ASSERT_EQ(shot({"--keys", "x{right}{{{f1}", "--out", "named.png"}).status, 0);
    ASSERT_EQ(shot({"--keys", "x{right}", "--out", "plain.png"}).status, 0);
    ASSERT_EQ(shot({"--keys", "x", "--out", "start.png"}).status, 0);
    EXPECT_EQ(testing::firstRgbDifference(readPng("named.png"), readPng("plain.png")), "");
    // Without this check the test would also pass if {right} did nothing in either run.
    EXPECT_NE(testing::firstRgbDifference(readPng("named.png"), readPng("start.png")), "");
}

TEST_F(Shot, DirIsWhereTheProgressFileGoesAndOutIsRelativeToTheCaller) {
    std::filesystem::create_directory("game");
    const ShotResult r = shot({"--dir", "game", "--keys", "xQ{esc}y", "--out", "here.png"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::exists("game/kribo12.sav"));
    EXPECT_FALSE(std::filesystem::exists("kribo12.sav"));
    EXPECT_TRUE(std::filesystem::exists("here.png"));
    EXPECT_FALSE(std::filesystem::exists("game/here.png"));
}

TEST_F(Shot, FailedSaveIsReportedOnStandardErrorAfterTheClosingPage) {
    // A directory standing where the progress file goes: no saved game to read, and the save fails.
    std::filesystem::create_directory("kribo12.sav");
    const ShotResult r = shot({"--keys", "xQ{esc}y", "--out", "end.png"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(stateLine(r), "state: closing");
    // rfind with position 0 looks at the start of the text only, so this tests the prefix and
    // leaves the reason after it open.
    EXPECT_EQ(r.err.rfind("quillmark: could not save the game: ", 0), 0U) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory("kribo12.sav"));

    // The directory is still in the way, so an empty error output shows that answering n reports
    // no failed save.
    const ShotResult declined = shot({"--keys", "xQ{esc}n", "--out", "end.png"});
    EXPECT_EQ(declined.err, "");
}

TEST_F(Shot, BadKeyNamesAndOptionsGetOneUsageLineAndStatusTwo) {
    // The flag values fail in three ways: 0x100 is 256, one more than a byte holds, 20 lacks the
    // 0x, and zz are not hex digits.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--keys", "x"},
        {"--keys", "x{nope}", "--out", "a.png"},
        {"--keys", "x{up", "--out", "a.png"},
        {"--out"},
        {"--bogus", "--out", "a.png"},
        {"--flags", "0x100", "--out", "a.png"},
        {"--flags", "20", "--out", "a.png"},
        {"--flags", "0xzz", "--out", "a.png"},
        {"a.png"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        const ShotResult r = shot(args);
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_TRUE(r.out.empty()) << shown;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << shown << r.err;
        EXPECT_NE(r.err.find("usage: quillmark-shot"), std::string::npos) << shown << r.err;
        // A bad argument must be found before the picture is written, even where a valid --out is
        // given.
        EXPECT_FALSE(std::filesystem::exists("a.png")) << shown;
    }
}

}  // namespace
}  // namespace quillmark
