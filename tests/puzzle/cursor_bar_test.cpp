// The cursor bar on the pixels: two red lines under the cell, erased in the cell colour, nothing else
// touched.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen.h"
#include "puzzle/puzzle.h"
#include "puzzle_test_support.h"

namespace quillmark {
namespace {

using testing::boardPixelX;
using testing::boardPixelY;
using testing::MapNumbering;
using testing::numberTheMap;
using testing::PuzzleScreenTest;

using PixelSet = std::set<std::pair<int, int>>;

// The bar of the cell in a square, worked out from the grid: its upper line lies 20 units below the cell's
// top grid line in rows 1 to 7 and 21 units below it in rows 8 to 13, 10 units right of the left line.
PixelSet barPixels(const BoardSquare& square) {
    const int left = 11 + 24 * (square.column - 1) + 10;
    const int top = 15 + 24 * (square.row - 1) + (square.row <= 7 ? 20 : 21);
    PixelSet pixels;
    for (int dy = 0; dy <= 1; ++dy) {
        for (int x = left; x <= left + 12; ++x) pixels.insert({boardPixelX(x), boardPixelY(top + dy)});
    }
    return pixels;
}

// Every pixel that differs between the two pictures.
PixelSet changedPixels(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after) {
    PixelSet changed;
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (before[i] != after[i]) {
            changed.insert({static_cast<int>(i % ScreenWidth), static_cast<int>(i / ScreenWidth)});
        }
    }
    return changed;
}

PixelSet pixelsOfColour(const Screen& s, int colour) {
    PixelSet found;
    for (int y = 0; y < ScreenHeight; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            if (s.pixelAt(x, y) == colour) found.insert({x, y});
        }
    }
    return found;
}

std::string describe(const PixelSet& expected, const PixelSet& actual) {
    for (const auto& p : actual) {
        if (!expected.count(p))
            return "unexpected pixel (" + std::to_string(p.first) + "," + std::to_string(p.second) + ")";
    }
    for (const auto& p : expected) {
        if (!actual.count(p))
            return "missing pixel (" + std::to_string(p.first) + "," + std::to_string(p.second) + ")";
    }
    return "";
}

class CursorBar : public PuzzleScreenTest {
protected:
    // The play area in the cell colour, as the board screen leaves the inside of every white cell.
    void paintBoardGrey() {
        ASSERT_EQ(screen().setViewport(0, 59, 639, 479, 7), Failure::None);
        ASSERT_EQ(screen().setWindow(0, 0, 639, 479), Failure::None);
    }
    void placeOn(int cell) {
        CursorState.BoardLive = 0;
        CursorState.CursorCell = static_cast<CellNumber>(cell);
        refreshCursorCell();
    }
    const MapNumbering map = numberTheMap();
};

TEST_F(CursorBar, DrawingSetsExactlyTheTwoBarLinesInRedForEveryCell) {
    for (int cell = 1; cell <= 125; ++cell) {
        ASSERT_EQ(screen().setMode(GraphicsMode), Failure::None);
        ASSERT_EQ(screen().setViewport(0, 59, 639, 479), Failure::None);
        ASSERT_EQ(screen().setWindow(0, 0, 639, 479), Failure::None);
        placeOn(cell);
        const PixelSet expected = barPixels(map.squareOfCell[static_cast<std::size_t>(cell)]);
        const auto before = snapshot();
        drawCursorBar();
        const auto drawn = snapshot();
        EXPECT_EQ(describe(expected, changedPixels(before, drawn)), "") << "drawing the bar of cell " << cell;
        EXPECT_EQ(describe(expected, pixelsOfColour(screen(), 4)), "") << "red pixels after cell " << cell;
        eraseCursorBar();
        EXPECT_EQ(describe(expected, changedPixels(before, snapshot())), "")
            << "erasing the bar of cell " << cell;
        EXPECT_EQ(describe(expected, pixelsOfColour(screen(), 7)), "") << "grey pixels after cell " << cell;
    }
}

TEST_F(CursorBar, ErasingOnTheGreyBoardGivesBackThePictureWithItsLetter) {
    paintBoardGrey();
    for (int cell : {1, 45, 66, 67, 125}) {
        placeOn(cell);
        // A letter stroke along the lowest row a letter may use, right above the bar.
        const CellPosition o = CursorState.CellOrigin;
        ASSERT_EQ(screen().line(at(o.x + 1, o.y - 2), at(o.x + 12, o.y - 2), 1), Failure::None);
        const auto before = snapshot();
        drawCursorBar();
        EXPECT_EQ(describe(barPixels(map.squareOfCell[static_cast<std::size_t>(cell)]),
                           changedPixels(before, snapshot())),
                  "")
            << "cell " << cell;
        eraseCursorBar();
        EXPECT_EQ(testing::firstDifference(before, snapshot()), "") << "cell " << cell;
    }
}

TEST_F(CursorBar, AfterEveryMoveOneBarShowsUnderTheNewCellOnly) {
    paintBoardGrey();
    CursorState.CursorCell = 1;
    CursorState.BoardLive = 1;
    refreshCursorCell();
    drawCursorBar();
    // A walk that wraps rows and columns and crosses the cells in no word.
    const std::string walk = "RRRRRRRRRDDDDDDDDDDDDDLLLLUUUUUURRDDDDDDDLLLLLLLLLLLLUUUUUUUUURDLU";
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const int from = CursorState.CursorCell;
        eraseCursorBar();
        switch (walk[i]) {
            case 'R':
                moveRight();
                break;
            case 'L':
                moveLeft();
                break;
            case 'D':
                moveDown();
                break;
            default:
                moveUp();
                break;
        }
        const int to = CursorState.CursorCell;
        EXPECT_EQ(
            describe(barPixels(map.squareOfCell[static_cast<std::size_t>(to)]), pixelsOfColour(screen(), 4)),
            "")
            << "step " << i << " from " << from << " to " << to;
    }
}

TEST_F(CursorBar, LowerSixRowsSitOneUnitCloserToTheirBottomGridLine) {
    for (int cell : {60, 66, 67, 77}) {
        placeOn(cell);
        const BoardSquare square = map.squareOfCell[static_cast<std::size_t>(cell)];
        const int bottomGridLine = 15 + 24 * square.row;
        EXPECT_EQ(bottomGridLine - CursorState.CellOrigin.y, square.row <= 7 ? 4 : 3) << "cell " << cell;
    }
}

}  // namespace
}  // namespace quillmark
