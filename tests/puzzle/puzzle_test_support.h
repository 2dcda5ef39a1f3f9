// Shared pieces of the puzzle tests: the block map, a screen set up like the board screen, text read back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/font.h"
#include "platform/headless_host.h"
#include "platform/screen.h"
#include "puzzle/puzzle.h"

namespace quillmark::testing {

// The board as the puzzle prints it, '#' for a block; the tests derive what they expect from it.
// clang-format off
inline constexpr std::array<std::string_view, 13> TestBlockMap = {
    "##....#....##",  // row 1
    "#.....#.....#",  // row 2
    "......#......",  // row 3
    "...#.....#...",  // row 4
    "...###.###...",  // row 5
    "....#...#....",  // row 6
    "###.......###",  // row 7
    "....#...#....",  // row 8
    "...###.###...",  // row 9
    "...#.....#...",  // row 10
    "......#......",  // row 11
    "#.....#.....#",  // row 12
    "##....#....##",  // row 13
};
// clang-format on

inline bool whiteInMap(int row, int column) {
    if (row < 1 || row > 13 || column < 1 || column > 13) return false;
    return TestBlockMap[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] == '.';
}

// Cells numbered in reading order straight from the block map: number -> (row, column), and back.
struct MapNumbering {
    std::vector<BoardSquare> squareOfCell;       // index 0 unused
    std::array<std::array<int, 14>, 14> cell{};  // 0 for a block, [row][column] from 1
};

inline MapNumbering numberTheMap() {
    MapNumbering n;
    n.squareOfCell.push_back({0, 0});
    for (int r = 1; r <= 13; ++r) {
        for (int c = 1; c <= 13; ++c) {
            if (!whiteInMap(r, c)) continue;
            n.squareOfCell.push_back({r, c});
            n.cell[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                static_cast<int>(n.squareOfCell.size()) - 1;
        }
    }
    return n;
}

// Board coordinates onto display pixels as the board screen frames them: viewport (0,59)-(639,479),
// window (0,0)-(639,479); rounding to the nearest pixel, halves to even.
inline int boardPixelX(int x) {
    return x;
}  // one unit is one pixel across
inline int boardPixelY(int y) {
    return 59 + static_cast<int>(std::nearbyint(y * (420.0 / 479.0)));
}

// One text cell of the graphics display read back through the font.
struct ReadCell {
    char character = '?';  // '?' when no glyph in one colour on black matches
    int colour = -1;       // -1 for a cell with no lit pixel
};

inline ReadCell readTextCell(const Screen& s, int row, int column) {
    const int x0 = 8 * (column - 1);
    const int y0 = 16 * (row - 1);
    int colour = -1;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int p = s.pixelAt(x0 + x, y0 + y);
            if (p == 0) continue;
            if (colour >= 0 && p != colour) return {'?', -2};
            colour = p;
        }
    }
    if (colour < 0) return {' ', -1};
    for (int code = 33; code < 256; ++code) {
        const auto& glyph = Font8x16[static_cast<std::size_t>(code)];
        bool same = true;
        for (int y = 0; y < 16 && same; ++y) {
            for (int x = 0; x < 8 && same; ++x) {
                const bool lit = (glyph[static_cast<std::size_t>(y)] & (0x80 >> x)) != 0;
                same = lit == (s.pixelAt(x0 + x, y0 + y) != 0);
            }
        }
        if (same) return {static_cast<char>(code), colour};
    }
    return {'?', colour};
}

// The characters of columns first..last of a text row.
inline std::string readTextRow(const Screen& s, int row, int first, int last) {
    std::string text;
    for (int c = first; c <= last; ++c) text += readTextCell(s, row, c).character;
    return text;
}

// A headless screen in the graphics mode framed like the board screen, and the puzzle at its start.
class PuzzleScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        installScreen(host);
        ASSERT_EQ(screen().setMode(GraphicsMode), Failure::None);
        ASSERT_EQ(screen().setViewport(0, 59, 639, 479), Failure::None);
        ASSERT_EQ(screen().setWindow(0, 0, 639, 479), Failure::None);
        resetPuzzleState();
        fillClueTables();
    }
    void TearDown() override { resetPuzzleState(); }

    std::vector<std::uint8_t> snapshot() const {
        const auto p = screen().pixels();
        return {p.begin(), p.end()};
    }

    HeadlessHost host;
};

// "first differing pixel (x,y): was a, now b", or "" when the two pictures agree.
inline std::string firstDifference(const std::vector<std::uint8_t>& before,
                                   const std::vector<std::uint8_t>& after) {
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (before[i] != after[i]) {
            return "first differing pixel (" + std::to_string(i % ScreenWidth) + "," +
                   std::to_string(i / ScreenWidth) + "): was " + std::to_string(before[i]) + ", now " +
                   std::to_string(after[i]);
        }
    }
    return "";
}

}  // namespace quillmark::testing
