// Fixture of the drawing command tests: a fresh graphics screen, a pen placed by coordinate, pixel diffs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless_host.h"
#include "platform/screen.h"

namespace quillmark::drawtest {

using Pixels = std::vector<std::uint8_t>;

// The pixels a test expects to change, with their new colours.
class PixelSet {
public:
    PixelSet& set(int x, int y, int colour) {
        pixels_[{x, y}] = colour;
        return *this;
    }
    // A straight run: horizontal, vertical or at 45 degrees, both ends included.
    PixelSet& run(int x1, int y1, int x2, int y2, int colour) {
        const int steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
        const int sx = (x2 > x1) - (x2 < x1);
        const int sy = (y2 > y1) - (y2 < y1);
        for (int k = 0; k <= steps; ++k) set(x1 + k * sx, y1 + k * sy, colour);
        return *this;
    }
    PixelSet& rectangle(int x1, int y1, int x2, int y2, int colour) {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) set(x, y, colour);
        return *this;
    }
    const std::map<std::pair<int, int>, int>& pixels() const { return pixels_; }

private:
    std::map<std::pair<int, int>, int> pixels_;
};

inline Pixels withChanges(Pixels grid, const PixelSet& changes) {
    for (const auto& [at, colour] : changes.pixels()) {
        if (at.first < 0 || at.first >= ScreenWidth || at.second < 0 || at.second >= ScreenHeight) continue;
        grid[static_cast<std::size_t>(at.second) * ScreenWidth + at.first] =
            static_cast<std::uint8_t>(colour);
    }
    return grid;
}

// Success when the grids agree, else the first differing pixel in reading order and how many differ.
inline ::testing::AssertionResult sameGrid(const Pixels& expected, const Pixels& actual) {
    if (expected.size() != actual.size()) return ::testing::AssertionFailure() << "grids differ in size";
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i] && differing++ == 0) first = i;
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " pixels differ; first (" << first % ScreenWidth << ", " << first / ScreenWidth
           << "): expected " << int(expected[first]) << ", got " << int(actual[first]);
}

class DrawCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(screen.setMode(GraphicsMode), Failure::None); }

    // Puts the pen at a pixel the way a coordinate does (remainders one half), drawing nothing.
    void placePen(int x, int y) {
        screen.pen.x = static_cast<std::int16_t>(x);
        screen.pen.y = static_cast<std::int16_t>(y);
        screen.pen.remainderX = 128;
        screen.pen.remainderY = 128;
    }
    Pixels grid() const { return Pixels(screen.pixels().begin(), screen.pixels().end()); }

    // Runs the string and checks that exactly the given pixels changed, to exactly the given colours.
    ::testing::AssertionResult drawsExactly(std::string_view commands, const PixelSet& changes) {
        const Pixels before = grid();
        const Failure f = screen.drawCommands(commands);
        if (f != Failure::None) {
            return ::testing::AssertionFailure() << "\"" << commands << "\" failed with " << failureCode(f);
        }
        return sameGrid(withChanges(before, changes), grid());
    }

    HeadlessHost host;
    Screen screen{host};
};

}  // namespace quillmark::drawtest
