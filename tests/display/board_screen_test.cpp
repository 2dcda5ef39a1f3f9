// Tests of the board screen: the header panel and its logo, the board's frame, grid, blocks and clue
// numbers, the rotated caption, the key legend and the clue frames, and the state each step leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "display/board_caption.h"
#include "display/display.h"
#include "game/error_trap.h"
#include "panel_test_support.h"
#include "platform/screen.h"
#include "puzzle/puzzle.h"

namespace quillmark {
namespace {

using namespace paneltest;

// The board screen as the run draws it: graphics mode, the text colour 14 that the run sets before.
class BoardScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetErrorTrap();
        installScreen(host);
        ASSERT_EQ(screen().setMode(GraphicsMode), Failure::None);
        ASSERT_EQ(screen().setTextColor(Yellow), Failure::None);
        drawBoardScreen();
        picture = snapshot();
    }
    void TearDown() override { resetErrorTrap(); }

    int colourAt(int x, int y) const { return pixelOf(picture, x, y); }

    RecordingHost host;
    Pixels picture;
};

bool inside(int x, int y, int x1, int y1, int x2, int y2) {
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

TEST_F(BoardScreenTest, NoStepOfTheBoardScreenCaptionOrLegendFails) {
    drawCaption();
    drawKeyLegend();
    EXPECT_EQ(UntrappedErrorCode, 0);
}

TEST_F(BoardScreenTest, HeaderIsWhiteWhereNothingIsDrawnAndRows56To58StayBlack) {
    for (int y = 0; y <= 55; ++y) {
        for (int x = 0; x < ScreenWidth; ++x) {
            // The logo with its bar, and the two header lines of columns 45..79, rows 2..3.
            if (inside(x, y, 20, 4, 248, 54) || inside(x, y, 352, 16, 631, 47)) continue;
            ASSERT_EQ(colourAt(x, y), White) << x << "," << y;
        }
    }
    for (int y = 56; y <= 58; ++y)
        for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(colourAt(x, y), Black) << x << "," << y;
}

TEST_F(BoardScreenTest, PlayAreaIsGreyFromRow59WhereNothingIsDrawn) {
    // Above the board's frame (row 72) and right of the board up to the foot of the screen.
    for (int y = 59; y <= 71; ++y)
        for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(colourAt(x, y), Grey) << x << "," << y;
    for (int y = 59; y < ScreenHeight; ++y)
        for (int x = 325; x < ScreenWidth; ++x) ASSERT_EQ(colourAt(x, y), Grey) << x << "," << y;
    for (int y = 348; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(colourAt(x, y), Grey) << x << "," << y;
}

TEST_F(BoardScreenTest, HeaderXStands48PixelsHighOnThePenPoint20_460) {
    // (20,460) of the header's window is the pixel (20,53).
    const Bounds x = boundsOf(picture, Red, 0, 0, 75, 55);
    EXPECT_EQ(x.x1, 20);
    EXPECT_EQ(x.y2, 53);
    EXPECT_EQ(x.y1, 53 - 48);
    EXPECT_EQ(x.x2, 20 + 48);
    EXPECT_EQ(colourAt(20, 53), Red);
}

TEST_F(BoardScreenTest, HeaderLetterPensStand48_48And36PixelsApartOnRow41) {
    // LogoPen (80,360) is the pixel (80,41). W's first stroke starts 4 units in (6 pixels at scale 6),
    // O's 6 units in (9 pixels); R and D draw from their pens at 176 and 212.
    const int firstRed[] = {80 + 6, 128 + 9, 176, 212};
    for (int x : firstRed) {
        EXPECT_EQ(colourAt(x, 41), Red) << x;
        EXPECT_EQ(colourAt(x - 1, 41), White) << x;
    }
    EXPECT_EQ(colourAt(86, 42), White);
}

TEST_F(BoardScreenTest, HeaderRReachesOnePixelRowHigherThanTheXAndTheOtherLetters) {
    // The header's R climbs 8 units on its right side, so at scale 6 its top lies on row 4; every other
    // letter and the X reach up to row 5.
    EXPECT_EQ(boundsOf(picture, Red, 176, 0, 205, 55).y1, 4);
    EXPECT_EQ(boundsOf(picture, Red, 0, 0, 75, 55).y1, 5);
    EXPECT_EQ(boundsOf(picture, Red, 80, 0, 124, 55).y1, 5);
    EXPECT_EQ(boundsOf(picture, Red, 128, 0, 170, 55).y1, 5);
    EXPECT_EQ(boundsOf(picture, Red, 212, 0, 260, 55).y1, 5);
}

TEST_F(BoardScreenTest, HeaderRFillStaysInsideTheLetterAndKeepsItsHoleWhite) {
    // The outline ends one pixel left of and above its start, touching it diagonally; the fill does not
    // leak through there.
    EXPECT_EQ(colourAt(175, 40), Red);
    EXPECT_EQ(colourAt(175, 41), White);
    EXPECT_EQ(colourAt(174, 40), White);
    EXPECT_EQ(colourAt(178, 25), Red);
    EXPECT_EQ(colourAt(189, 13), White);
    const Bounds r = boundsOf(picture, Red, 172, 0, 205, 55);
    EXPECT_EQ(r.x1, 175);
    EXPECT_EQ(r.y2, 41);
}

TEST_F(BoardScreenTest, BlueBarIsSolidUnderTheLettersWToD) {
    // (80,380)-(248,472) of the header's window: columns 80..248, rows 44..54.
    for (int y = 44; y <= 54; ++y)
        for (int x = 80; x <= 248; ++x) ASSERT_EQ(colourAt(x, y), Blue) << x << "," << y;
    EXPECT_EQ(colourAt(79, 50), White);
    EXPECT_EQ(colourAt(249, 50), White);
    EXPECT_EQ(colourAt(150, 43), White);
    EXPECT_EQ(colourAt(150, 55), White);
}

TEST_F(BoardScreenTest, HeaderLinesAreGreenCharactersOnBlackCellsInColumns45To79) {
    const std::string_view lines[] = {"  The  QUILLMARK Crossword Puzzle  ",
                                      "    Puzzle #12      May 1, 1995    "};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(lines[i].size(), 35u);
        for (std::size_t k = 0; k < lines[i].size(); ++k) {
            const int column = 45 + static_cast<int>(k);
            ASSERT_EQ(
                textCellMismatch(picture, 2 + i, column, static_cast<unsigned char>(lines[i][k]), Green), "");
        }
    }
}

TEST_F(BoardScreenTest, BoardFrameIsTwoBlackRectanglesAndTheGridLinesAreBlack) {
    const int top = boardRow(15), bottom = boardRow(328);
    ASSERT_EQ(top, 72);
    ASSERT_EQ(bottom, 347);
    for (int x = 11; x <= 324; ++x) {
        ASSERT_EQ(colourAt(x, top), Black) << x;
        ASSERT_EQ(colourAt(x, bottom), Black) << x;
        if (x >= 12 && x <= 323) {
            ASSERT_EQ(colourAt(x, boardRow(16)), Black) << x;
            ASSERT_EQ(colourAt(x, boardRow(327)), Black) << x;
        }
    }
    for (int y = top; y <= bottom; ++y) {
        ASSERT_EQ(colourAt(11, y), Black) << y;
        ASSERT_EQ(colourAt(324, y), Black) << y;
        if (y > top && y < bottom) {
            ASSERT_EQ(colourAt(12, y), Black) << y;
            ASSERT_EQ(colourAt(323, y), Black) << y;
        }
    }
    for (int k = 1; k <= 12; ++k) {
        const int x = 11 + 24 * k;
        for (int y = boardRow(16); y <= boardRow(327); ++y) ASSERT_EQ(colourAt(x, y), Black) << x << "," << y;
    }
    for (int k = 1; k <= 13; ++k) {
        const int y = boardRow(15 + 24 * k);
        for (int x = 12; x <= 323; ++x) ASSERT_EQ(colourAt(x, y), Black) << x << "," << y;
    }
    // Nothing outside the frame.
    EXPECT_EQ(colourAt(10, 200), Grey);
    EXPECT_EQ(colourAt(325, 200), Grey);
}

// Where each ClueNumber of the puzzle tables stands: the first cell of each across and down word.
std::vector<std::optional<int>> clueNumberBySquare() {
    std::vector<std::optional<int>> numbers(14 * 14);
    int lastAcross = 0;
    std::vector<int> seenDown(30, 0);
    for (int cell = 1; cell <= WhiteCellCount; ++cell) {
        const CellPosition origin = cellOrigin(cell).value();
        const int column = (origin.x - 21) / 24 + 1;
        const int row = (origin.y - 35) / 24 + 1;
        const int across = acrossIndexOf(cell).value();
        const int down = downIndexOf(cell).value();
        std::optional<int> number;
        if (across != 0 && across != lastAcross) number = acrossClueNumberOf(across).value();
        if (down != 0 && !seenDown[down]) number = downClueNumberOf(down).value();
        if (across != 0) lastAcross = across;
        if (down != 0) seenDown[down] = 1;
        numbers[row * 14 + column] = number;
    }
    return numbers;
}

// The pixels of a square inside its grid lines; the squares of the first row and column end at the inner
// frame line.
PixelBox squareInside(int row, int column) {
    PixelBox box = cellInterior(row, column);
    box.x1 = std::max(box.x1, 13);
    box.y1 = std::max(box.y1, boardRow(16) + 1);
    return box;
}

bool isBlock(int row, int column) {
    for (int cell = 1; cell <= WhiteCellCount; ++cell) {
        const CellPosition origin = cellOrigin(cell).value();
        if ((origin.x - 21) / 24 + 1 == column && (origin.y - 35) / 24 + 1 == row) return false;
    }
    return true;
}

TEST_F(BoardScreenTest, ExactlyTheFortyFourBlockSquaresAreBlackAndNoWhiteCellIsTouched) {
    int blocks = 0;
    for (int row = 1; row <= 13; ++row) {
        for (int column = 1; column <= 13; ++column) {
            const PixelBox box = squareInside(row, column);
            const bool block = isBlock(row, column);
            blocks += block;
            int black = 0, grey = 0, other = 0;
            for (int y = box.y1; y <= box.y2; ++y) {
                for (int x = box.x1; x <= box.x2; ++x) {
                    const int c = colourAt(x, y);
                    black += c == Black;
                    grey += c == Grey;
                    other += c != Black && c != Grey;
                }
            }
            EXPECT_EQ(other, 0) << row << "," << column;
            if (block) {
                EXPECT_EQ(grey, 0) << "block " << row << "," << column;
            } else {
                // Only a clue number's few pixels may be black in a white cell.
                EXPECT_LT(black, 40) << "white cell " << row << "," << column;
            }
        }
    }
    EXPECT_EQ(blocks, 44);
}

// The interior of a cell with `number` drawn alone from the pen at (x, baseline) of the board window.
Pixels numberDrawnAlone(RecordingHost& host, int number, int x, int baseline) {
    installScreen(host);
    Screen& s = screen();
    (void)s.setMode(GraphicsMode);
    (void)s.setViewport(0, 59, 639, 479, Grey);
    (void)s.setWindow(0, 0, 639, 479);
    (void)s.plot(at(x, baseline), Grey);
    std::string commands = "c0";
    for (char digit : std::to_string(number)) commands += DigitGlyphs[static_cast<std::size_t>(digit - '0')];
    (void)s.drawCommands(commands);
    return snapshot();
}

bool sameInside(const Pixels& a, const Pixels& b, const PixelBox& box) {
    for (int y = box.y1; y <= box.y2; ++y)
        for (int x = box.x1; x <= box.x2; ++x)
            if (pixelOf(a, x, y) != pixelOf(b, x, y)) return false;
    return true;
}

struct NumberPlace {
    int offset;     // pixels from the cell's left grid line to the first glyph's pen
    int baseBelow;  // logical units from the cell's top grid line down to the base line
};

// Finds where a number drawn alone gives exactly the cell's interior: 0..3 pixels right of the left line,
// 9 or 10 units below the top line.
std::optional<NumberPlace> placeOfNumber(RecordingHost& host, const Pixels& board, int row, int column,
                                         int number) {
    const int left = 11 + 24 * (column - 1);
    const int top = 15 + 24 * (row - 1);
    const PixelBox box = squareInside(row, column);
    for (int offset = 0; offset <= 3; ++offset) {
        for (int below : {9, 10}) {
            if (sameInside(numberDrawnAlone(host, number, left + offset, top + below), board, box))
                return NumberPlace{offset, below};
        }
    }
    return std::nullopt;
}

TEST_F(BoardScreenTest, EveryClueNumberStandsInItsCellsCornerExactlyAsItsDigitGlyphsDrawnAlone) {
    const std::vector<std::optional<int>> numbers = clueNumberBySquare();
    const Pixels board = picture;
    RecordingHost scratch;
    int numbered = 0;
    for (int row = 1; row <= 13; ++row) {
        for (int column = 1; column <= 13; ++column) {
            if (isBlock(row, column)) continue;
            const PixelBox box = squareInside(row, column);
            const std::optional<int> number = numbers[row * 14 + column];
            if (!number) {
                const Bounds black = boundsOf(board, Black, box.x1, box.y1, box.x2, box.y2);
                EXPECT_TRUE(black.empty()) << "cell " << row << "," << column << " shows a number";
                continue;
            }
            ++numbered;
            const std::optional<NumberPlace> place = placeOfNumber(scratch, board, row, column, *number);
            ASSERT_TRUE(place.has_value()) << "number " << *number << " in cell " << row << "," << column;
            // Only 46 starts on its cell's left line; every other number stands clear of the lines.
            if (*number == 46) {
                EXPECT_EQ(place->offset, 0);
            } else {
                EXPECT_GE(place->offset, 1) << *number;
            }
            // Rows 2..8 sit 9 units below their top line; row 1 and rows 9..13 sit 10 units below.
            // Both can fall on the same display row, so the rows are compared.
            const int top = 15 + 24 * (row - 1);
            const int below = (row == 1 || row >= 9) ? 10 : 9;
            EXPECT_EQ(boardRow(top + place->baseBelow), boardRow(top + below)) << *number;
        }
    }
    installScreen(host);
    EXPECT_EQ(numbered, 50);
}

TEST_F(BoardScreenTest, RowOneNumbersSitTenUnitsBelowTheOuterFrameLine) {
    // Row 1's pen start is board y 25: ten units below the frame line at 15, one more than rows 2..8.
    RecordingHost scratch;
    const std::optional<NumberPlace> place = placeOfNumber(scratch, picture, 1, 3, 1);
    installScreen(host);
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->baseBelow, 10);
}

TEST_F(BoardScreenTest, NumberDrawnOnItsCellsLeftLineIsOnly46) {
    // 46's first glyph, the 4, has its leftmost pixel on the grid line, black on black.
    RecordingHost scratch;
    const Pixels alone = numberDrawnAlone(scratch, 46, 11 + 24 * 9, 15 + 24 * 10 + 10);
    installScreen(host);
    const int line = 11 + 24 * 9;
    bool onLine = false;
    for (int y = boardRow(255); y <= boardRow(265); ++y) onLine |= pixelOf(alone, line, y) == Black;
    EXPECT_TRUE(onLine);
}

TEST_F(BoardScreenTest, LogoPenStandsAtTheHeadersLastLetterAfterTheHeader) {
    // W, O and R advance it by 48, 48 and 36; D, the last, does not.
    EXPECT_EQ(LogoPen.x, 212.0f);
    EXPECT_EQ(LogoPen.y, 360.0f);
}

TEST_F(BoardScreenTest, LeavesThePlayAreaViewportAndBoardWindowWithTextColour7) {
    const Screen& s = screen();
    EXPECT_EQ(s.viewport.xmin, 0);
    EXPECT_EQ(s.viewport.ymin, 59);
    EXPECT_EQ(s.viewport.xmax, 639);
    EXPECT_EQ(s.viewport.ymax, 479);
    ASSERT_TRUE(s.windowSet);
    EXPECT_EQ(s.window.wxmin, 0);
    EXPECT_EQ(s.window.wymin, 0);
    EXPECT_EQ(s.window.wxmax, 639);
    EXPECT_EQ(s.window.wymax, 479);
    EXPECT_EQ(s.foreground, Grey);
    // Nothing on the board leaves a scale or a turn for the letters drawn later.
    EXPECT_FALSE(s.drawState.scale.has_value());
    EXPECT_FALSE(s.drawState.angle.has_value());
}

TEST_F(BoardScreenTest, CaptionIsRedRightOfTheFrameLeftOfTheSidePanelRunningDownFromBoardY68) {
    drawCaption();
    const Pixels after = snapshot();
    const int top = boardRow(68);
    ASSERT_EQ(top, 119);
    for (const Pixel& p : changedPixels(picture, after)) {
        ASSERT_EQ(pixelOf(after, p.x, p.y), Red) << p.x << "," << p.y;
    }
    const Bounds caption = boundsOf(after, Red, 0, 59, 639, 479);
    ASSERT_FALSE(caption.empty());
    // Turned, the strip of 178 by 14 pixels runs down from the pen in the 14 columns from 326.
    EXPECT_EQ(caption.y1, top);
    EXPECT_LE(caption.y2, top + 177);
    EXPECT_GE(caption.x1, 326);
    EXPECT_LE(caption.x2, 326 + 13);
    EXPECT_GT(caption.x1, 324);
    EXPECT_LT(caption.x2, 352);
    // It reads down the screen over most of the strip.
    EXPECT_GE(caption.y2, top + 150);
}

TEST_F(BoardScreenTest, CaptionStringsStartWithAColourCommandForRed) {
    EXPECT_EQ(captionCommands().substr(0, 2), "c4");
    // Drawn after a string that left another colour, the caption is still red.
    ASSERT_EQ(screen().drawCommands("c14"), Failure::None);
    drawCaption();
    EXPECT_FALSE(boundsOf(snapshot(), Red, 326, 119, 339, 296).empty());
    EXPECT_TRUE(boundsOf(snapshot(), Yellow, 326, 119, 339, 296).empty());
}

TEST_F(BoardScreenTest, CaptionLeavesTheAngleAtZeroSoLaterStringsDrawUpright) {
    drawCaption();
    Screen& s = screen();
    EXPECT_EQ(s.drawState.angle, 0);
    EXPECT_FALSE(s.drawState.scale.has_value());
    ASSERT_EQ(s.plot(at(400, 400), Grey), Failure::None);
    const Pixels before = snapshot();
    ASSERT_EQ(s.drawCommands("c1 r5"), Failure::None);
    const std::set<Pixel> changed = changedPixels(before, snapshot());
    const Pixel pen = boardPixel(400, 400);
    std::set<Pixel> expected;
    for (int k = 0; k <= 5; ++k) expected.insert({pen.x + k, pen.y});
    EXPECT_EQ(changed, expected);
}

struct LegendPiece {
    int row;
    int column;
    int colour;
    std::string text;
};

std::string doubleLine(int n) {
    return std::string(static_cast<std::size_t>(n), '\xCD');
}

// The legend and the clue frames, piece by piece, built here from the box characters' codes.
std::vector<LegendPiece> legendPieces() {
    const std::string spaces35(35, ' ');
    const std::string topAcross = std::string(" \xC9") + doubleLine(2) + "\xCB" + doubleLine(8) + "\xB5" +
                                  "Across" + "\xC6" + doubleLine(17) + "\xBB ";
    const std::string topDown = std::string(" \xC9") + doubleLine(2) + "\xCB" + doubleLine(9) + "\xB5" +
                                "Down" + "\xC6" + doubleLine(18) + "\xBB ";
    const std::string middle = std::string(" \xBA  \xBA") + std::string(33, ' ') + "\xBA ";
    const std::string bottom = std::string(" \xC8") + doubleLine(2) + "\xCA" + doubleLine(33) + "\xBC ";
    // clang-format off
    return {
        {23, 45, Grey,   " Use ArrowKeys "},
        {23, 60, Yellow, "\x1B\x18\x19\x1A"},
        {23, 64, Grey,   " To Move Cursor "},
        {24, 45, Grey,   "   Type/Over-type Any Character    "},
        {25, 45, Grey,   spaces35},
        {26, 45, Grey,   "    "},
        {26, 49, Yellow, "Spacebar"},
        {26, 57, Grey,   " To Erase Character    "},
        {27, 45, Grey,   "      "},
        {27, 51, Yellow, "\\"},
        {27, 52, Grey,   " or "},
        {27, 56, Yellow, "/"},
        {27, 57, Grey,   " To See Solution       "},
        {28, 45, Grey,   spaces35},
        {29, 45, Grey,   "             "},
        {29, 58, Yellow, "Esc"},
        {29, 61, Grey,   " To Quit           "},
        {23,  2, Green,  topAcross},
        {24,  2, Green,  middle},
        {25,  2, Green,  bottom},
        {27,  2, Green,  topDown},
        {28,  2, Green,  middle},
        {29,  2, Green,  bottom},
    };
    // clang-format on
}

TEST_F(BoardScreenTest, LegendKeyNamesAreYellowTheRestLightGreyAndTheFramesGreen) {
    drawKeyLegend();
    const Pixels after = snapshot();
    for (const LegendPiece& piece : legendPieces()) {
        for (std::size_t k = 0; k < piece.text.size(); ++k) {
            const int column = piece.column + static_cast<int>(k);
            const std::string why = textCellMismatch(after, piece.row, column,
                                                     static_cast<unsigned char>(piece.text[k]), piece.colour);
            ASSERT_EQ(why, "") << "row " << piece.row << " text \"" << piece.text << "\"";
        }
    }
}

TEST_F(BoardScreenTest, LegendLinesFillColumns45To79AndFrameLinesColumns2To41) {
    drawKeyLegend();
    const Pixels after = snapshot();
    for (int row = 23; row <= 29; ++row) {
        // Column 44 and column 80 keep the play area's grey; so do column 1 and columns 42..43.
        for (int column : {1, 42, 43, 44, 80}) {
            const int x = 8 * (column - 1) + 3;
            const int y = 16 * (row - 1) + 8;
            ASSERT_EQ(pixelOf(after, x, y), Grey) << row << "," << column;
        }
    }
    // Row 26 of the frames is not printed: it stays grey between the frames.
    EXPECT_EQ(pixelOf(after, 8 * 10, 16 * 25 + 8), Grey);
}

TEST_F(BoardScreenTest, LegendLeavesTextColour2) {
    drawKeyLegend();
    EXPECT_EQ(screen().foreground, Green);
}

TEST(DigitGlyphs, EachDigitLiesWithinSevenRowsOnItsBaseLineAndEndsAtItsAdvance) {
    // clang-format off
    const int advance[10] = {5, 4, 5, 5, 6, 5, 5, 5, 5, 5};
    // clang-format on
    RecordingHost host;
    for (int digit = 0; digit <= 9; ++digit) {
        installScreen(host);
        Screen& s = screen();
        ASSERT_EQ(s.setMode(GraphicsMode), Failure::None);
        ASSERT_EQ(s.plot(at(100, 100), Black), Failure::None);
        ASSERT_EQ(s.drawCommands(std::string("c15") + std::string(DigitGlyphs[digit])), Failure::None);
        EXPECT_EQ(s.pen.x, 100 + advance[digit]) << digit;
        EXPECT_EQ(s.pen.y, 100) << digit;
        const Bounds b = boundsOf(snapshot(), White, 0, 0, 639, 479);
        EXPECT_EQ(b.x1, 100) << digit;
        EXPECT_EQ(b.y2, 100) << digit;
        EXPECT_EQ(b.y1, 94) << digit;
        EXPECT_LT(b.x2, 100 + advance[digit]) << digit;
    }
}

}  // namespace
}  // namespace quillmark
