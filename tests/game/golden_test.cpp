// The golden screens: each line of tests/golden/screens.txt rendered again must
// match its PNG pixel for pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/png_output.h"
#include "support/run_fixture.h"

namespace quillmark {
namespace {

using testing::firstRgbDifference;
using testing::readPng;
using testing::runKeys;
using testing::TempDir;

// Plays stored key scripts through the game and compares each final frame with a reference PNG.
// Rows of the screen table become GoldenScreen values, which one test checks for coverage and
// another replays. A row's optional set-up script and its keys run in one temporary directory, so
// a file left by the first is there for the second. A mismatch leaves images in the build tree,
// and a later match removes them.
struct GoldenScreen {
    std::string name;
    std::string setup;
    std::string keys;
    std::string state;
};

const std::filesystem::path GoldenDir = std::filesystem::path(QUILLMARK_SOURCE_DIR) / "tests" / "golden";

std::vector<GoldenScreen> goldenScreens() {
    std::vector<GoldenScreen> screens;
    std::ifstream in(GoldenDir / "screens.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        GoldenScreen g;
        std::string* fields[] = {&g.name, &g.setup, &g.keys, &g.state};
        std::size_t start = 0;
        for (std::size_t f = 0; f < 4; ++f) {
            // The first three fields end at a bar and the last takes the rest of the line, so a
            // key script in the table cannot hold a bar itself. For "a||x|play" the ends are 1, 2,
            // 4 and 9, giving "a", an empty set-up, "x" and "play".
            const std::size_t bar = f < 3 ? line.find('|', start) : line.size();
            // A row with too few bars is still kept, with its remaining fields empty.
            if (bar == std::string::npos) break;
            *fields[f] = line.substr(start, bar - start);
            start = bar + 1;
        }
        screens.push_back(g);
    }
    return screens;
}

TEST(Golden, TableNamesEveryScreenOfTheRun) {
    std::vector<std::string> states;
    for (const GoldenScreen& g : goldenScreens()) states.push_back(g.state);
    // A table that cannot be opened gives an empty list; this loop then fails for each state,
    // while the replay test would have nothing to run.
    for (const char* state : {"title", "play", "solution", "continue", "save", "closing"}) {
        EXPECT_NE(std::find(states.begin(), states.end(), state), states.end()) << state;
    }
}

TEST(Golden, ComparisonNamesTheFirstDifferingPixelAndMarksEveryOne) {
    RgbImage expected{4, 2, std::vector<std::uint8_t>(4 * 2 * 3, 170)};
    RgbImage actual = expected;
    EXPECT_EQ(firstRgbDifference(actual, expected), "");
    // (1 * 4 + 2) * 3 + 1 = 19 is the green byte of pixel 6; the next index, 21, is the red byte
    // of pixel 7.
    actual.rgb[(1 * 4 + 2) * 3 + 1] = 0;  // (2, 1)
    actual.rgb[(1 * 4 + 3) * 3 + 0] = 0;  // (3, 1)
    EXPECT_EQ(firstRgbDifference(actual, expected),
              "first differing pixel (2, 1): rgb(170,0,170) against rgb(170,170,170)");
    const RgbImage diff = testing::diffImage(actual, expected);
    for (int p = 0; p < 8; ++p) {
        const bool differs = p == 6 || p == 7;
        // Unchanged pixels are dimmed to a quarter, 170 / 4 = 42, so a green of 0 tells the two
        // marked ones apart.
        EXPECT_EQ(diff.rgb[static_cast<std::size_t>(p) * 3 + 1], differs ? 0 : 170 / 4) << p;
    }
    const RgbImage smaller{4, 1, std::vector<std::uint8_t>(4 * 3, 170)};
    EXPECT_EQ(firstRgbDifference(smaller, expected), "size 4x1 against 4x2");
}

TEST(Golden, EveryScreenRendersPixelForPixel) {
    const std::filesystem::path outDir = std::filesystem::path(QUILLMARK_BINARY_DIR) / "golden";
    std::filesystem::create_directories(outDir);
    for (const GoldenScreen& g : goldenScreens()) {
        SCOPED_TRACE(g.name);
        testing::GameRun run;
        {
            TempDir dir;
            if (!g.setup.empty()) runKeys(g.setup);
            run = runKeys(g.keys);
        }
        EXPECT_EQ(runPhaseName(run.phase), g.state);
        const RgbImage expected = readPng(GoldenDir / (g.name + ".png"));
        if (expected.width == 0) {
            ADD_FAILURE() << "tests/golden/" << g.name
                          << ".png is missing or unreadable; scripts/update-golden makes it";
            continue;
        }
        const RgbImage actual = renderFrame(run.frame());
        const std::string difference = firstRgbDifference(actual, expected);
        if (difference.empty()) {
            // Images from an earlier failure would otherwise stay behind and look current;
            // removing a file that is not there is no error.
            std::filesystem::remove(outDir / (g.name + ".actual.png"));
            std::filesystem::remove(outDir / (g.name + ".diff.png"));
            continue;
        }
        testing::writeRgbPng(actual, outDir / (g.name + ".actual.png"));
        // A pixel-by-pixel diff needs equal sizes, so a size mismatch leaves only the actual
        // image.
        if (actual.width == expected.width && actual.height == expected.height) {
            testing::writeRgbPng(testing::diffImage(actual, expected), outDir / (g.name + ".diff.png"));
        }
        ADD_FAILURE() << g.name << ".png: " << difference << "; see "
                      << (outDir / (g.name + ".actual.png")).string() << " and " << g.name << ".diff.png";
    }
}

}  // namespace
}  // namespace quillmark
