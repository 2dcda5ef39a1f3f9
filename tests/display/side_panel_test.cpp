// Tests of the side panel: the advert, the solution view and its wait, the two prompts, the text colour
// rules.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "display/display.h"
#include "panel_test_support.h"
#include "platform/screen.h"
#include "puzzle/puzzle.h"

namespace quillmark {
namespace {

using namespace paneltest;

// The panel rectangle on the screen: board x 352..630, y 15..328.
PixelBox panelBox() {
    // Both corners belong to the box. boardRow turns y 15 into 59 + 13 = 72 and y 328 into 59 +
    // 288 = 347, while x is taken over unchanged.
    return {352, boardRow(15), 630, boardRow(328)};
}

// The pixels of the panel rectangle; all others set to 0.
Pixels panelOnly(Pixels pixels) {
    // The picture comes in by value, so blanking works on a copy and the caller's snapshot stays
    // whole.
    const PixelBox panel = panelBox();
    for (int y = 0; y < ScreenHeight; ++y)
        for (int x = 0; x < ScreenWidth; ++x)
            if (!panel.contains({x, y})) pixels[static_cast<std::size_t>(y) * ScreenWidth + x] = 0;
    return pixels;
}

// The text cells of a block of rows and columns, as a screen rectangle.
PixelBox textBlock(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    // Cells are 8 by 16 pixels and counted from 1, and both ends are inclusive. Rows 6..21 and
    // columns 46..77 give x 360..615 and y 80..335.
    return {8 * (firstColumn - 1), 16 * (firstRow - 1), 8 * lastColumn - 1, 16 * lastRow - 1};
}

// The solved board as the panel shows it, "#" for a block character.
// clang-format off
const std::array<std::string, 13> SolvedRows = {
    " ### C L A D # B O A S ### ",
    " # N O I R E # E M P T Y # ",
    " D U N D E E # L I T R E S ",
    " O D D # T R U S T # O A T ",
    " U G O # # # N # # # D R U ",
    " P E R T # O I L # T E N D ",
    " # # # C O F F E R S # # # ",
    " C O L A # T I A # R I N K ",
    " A V E # # # E # # # N O N ",
    " R E V # M O D E M # S E E ",
    " T R E M O R # D O C I L E ",
    " # T R E A T # G O O D S # ",
    " ### S A N S # E T T E ### ",
};
// clang-format on

class SidePanelTest : public ::testing::Test {
protected:
    // The order matters: drawBoardFixture draws through screen(), so the screen has to be
    // installed on this test's host first. Puzzle and display state are reset before anything is
    // drawn.
    void SetUp() override {
        resetPuzzleState();
        resetDisplayState();
        installScreen(host);
        fillLetterGlyphs();
        drawBoardFixture();
    }

    // The picture after `draw` on a fresh fixture; the screen is left so.
    Pixels pictureOf(const std::function<void()>& draw) {
        // Only the screen starts over here. Puzzle state, display state and the keys still queued
        // in the host carry over from one picture to the next.
        installScreen(host);
        drawBoardFixture();
        draw();
        return snapshot();
    }

    // Every pixel of the panel outside `block` is green; every pixel outside the panel is as in `before`,
    // except the pixels listed in `allowed`.
    static void expectGreenPanelAround(const Pixels& before, const Pixels& after, const PixelBox& block,
                                       const std::set<Pixel>& allowed = {}) {
        // The inside of `block` is skipped, not judged, so each caller compares those text cells
        // itself. Both loops stop after five reports, which keeps a wholly wrong picture from
        // flooding the log with one failure per pixel.
        const PixelBox panel = panelBox();
        int reported = 0;
        for (int y = 0; y < ScreenHeight && reported < 5; ++y) {
            for (int x = 0; x < ScreenWidth && reported < 5; ++x) {
                const Pixel p{x, y};
                if (allowed.contains(p) || block.contains(p)) continue;
                // Outside the panel the earlier picture is the measure, so a display that spills
                // over the board's grid or the grey surround fails here too.
                const int want = panel.contains(p) ? 2 : pixelOf(before, x, y);
                if (pixelOf(after, x, y) == want) continue;
                ADD_FAILURE() << "pixel (" << x << "," << y << ") is " << int(pixelOf(after, x, y))
                              << ", expected " << want;
                ++reported;
            }
        }
    }

    // One host serves the whole test, even when pictureOf installs the screen again, so its wait
    // count and queued keys run on across pictures.
    RecordingHost host;
};

// The block is 32 columns by 16 rows. Its text takes columns 47..75 of rows 8..19, which leaves a
// frame two rows high above and below, one column wide on the left and two on the right.
TEST_F(SidePanelTest, AdvertIsYellowLinesInAFrameOfGreenShadeOnTheGreenPanel) {
    const std::array<std::string, 12> lines = {
        "                             ", "         This  Year          ", "                             ",
        "            Make             ", "             It              ", "                             ",
        "         C A N A D A         ", "                             ", "            Land             ",
        "             of              ", "    O P P O R T U N I T Y    ", "                             ",
    };
    const Pixels before = snapshot();
    // Starts from a colour other than 14, so the final check on the foreground shows that the
    // advert set it.
    screen().setTextColor(15);
    showAdvert();
    const Pixels after = snapshot();
    for (int row = 6; row <= 21; ++row) {
        for (int column = 46; column <= 77; ++column) {
            const bool line = row >= 8 && row <= 19 && column >= 47 && column <= 75;
            const unsigned char ch =
                line ? static_cast<unsigned char>(lines[static_cast<std::size_t>(row - 8)][column - 47])
                     : 178;
            // A space has no set pixels, so for the blank cells this demands plain black, and any
            // green showing through is reported.
            EXPECT_EQ(textCellMismatch(after, row, column, ch, line ? 14 : 2), "");
        }
    }
    // Board y 10 becomes row 59 + 9 = 68, four rows above the panel's top row 72. It needs the
    // exemption because pixels out there must otherwise match the earlier picture.
    const Pixel dot = boardPixel(500, 10);
    expectGreenPanelAround(before, after, textBlock(6, 21, 46, 77), {dot});
    EXPECT_EQ(pixelOf(after, dot.x, dot.y), 14) << "the one yellow pixel above the panel";
    EXPECT_EQ(screen().pen.x, dot.x);
    EXPECT_EQ(screen().pen.y, dot.y);
    EXPECT_EQ(screen().foreground, 14);
}

// The solution view as shown while it waits for its key, for a given text colour before it.
class SolutionView : public SidePanelTest, public ::testing::WithParamInterface<int> {};

// The view is gone once showSolution returns, since the key brings the advert back. The test
// therefore queues the key beforehand and examines the copy that the host took at the wait.
TEST_P(SolutionView, RowsTakeTheCurrentTextColourAndBlocksAreCoveredInGrey) {
    const int textColour = GetParam();
    screen().setTextColor(textColour);
    host.pushKey("x");
    showSolution();
    ASSERT_EQ(host.waits(), 1);
    // This refers to the host's own buffer, which the next wait overwrites.
    const Pixels& view = host.pixelsAtWait();
    for (int k = 1; k <= 13; ++k) {
        const std::string& row = SolvedRows[static_cast<std::size_t>(k - 1)];
        // Squares stand at the even positions, counted from 1, with a spacer between them. The C
        // of CLAD is at position 6 of row 1, so it lands in column 57 of text row 6.
        for (int position = 2; position <= 26; position += 2) {
            const int textRow = k + 5;
            const int column = 51 + position;
            const char ch = row[static_cast<std::size_t>(position - 1)];
            if (ch != '#') {
                // Every stroke in the text colour; the grid and the fills' outlines pass only over the
                // letters' blank pixel rows.
                const int x0 = 8 * (column - 1);
                const int y0 = 16 * (textRow - 1);
                for (int dy = 0; dy < 16; ++dy) {
                    for (int dx = 0; dx < 8; ++dx) {
                        const int colour = pixelOf(view, x0 + dx, y0 + dy);
                        const bool stroke = (Font8x16[static_cast<unsigned char>(ch)][dy] >> (7 - dx)) & 1;
                        // A stroke pixel must have exactly the text colour, so a grid line or fill
                        // drawn across a letter fails. The other pixels may be black or carry a
                        // red or grey line.
                        EXPECT_TRUE(stroke ? colour == textColour : colour == 0 || colour == 4 || colour == 7)
                            << ch << " of row " << k << ": pixel (" << x0 + dx << "," << y0 + dy << ") is "
                            << colour;
                    }
                }
                continue;
            }
            int grey = 0;
            const PixelBox cell = textBlock(textRow, textRow, column, column);
            for (int y = cell.y1; y <= cell.y2; ++y) {
                for (int x = cell.x1; x <= cell.x2; ++x) {
                    const int colour = pixelOf(view, x, y);
                    grey += colour == 7;
                    EXPECT_TRUE(colour == 7 || colour == 4)
                        << "block of row " << k << ", column " << position / 2 << ": pixel (" << x << "," << y
                        << ") is " << colour;
                }
            }
            // A cell has 128 pixels and more than 112 must be grey, so at most 15 may be red. That
            // allows one grid line of 8 pixels across the cell but not two.
            EXPECT_GT(grey, 8 * 14) << "block of row " << k << ", column " << position / 2;
        }
    }
    // The prompt is 19 characters long and fills columns 56..74 of text row 20, below the grid,
    // whose frame ends at pixel row 289. It is red whatever the text colour was before.
    const std::string prompt = " Press Any Key.... ";
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(textCellMismatch(view, 20, 56 + i, static_cast<unsigned char>(prompt[i]), 4), "");
}

// None of these equals 0, 4 or 7, the colours accepted between strokes. A parameter with one of
// those values would let a missing or misplaced stroke pass unnoticed.
INSTANTIATE_TEST_SUITE_P(TextColours, SolutionView, ::testing::Values(15, 14, 3));

// On the display the top edge is three rows, 77..79, and the bottom edge two, 288 and 289. Each
// side is two columns wide.
TEST_F(SidePanelTest, SolutionGridFrameIsRedAndThickerAtTheTop) {
    host.pushKey("x");
    showSolution();
    const Pixels& view = host.pixelsAtWait();
    for (int y = boardRow(22); y <= boardRow(262); ++y)
        for (int x : {410, 411, 620, 621})
            EXPECT_EQ(pixelOf(view, x, y), 4) << "frame pixel (" << x << "," << y << ")";
    for (int x = 410; x <= 621; ++x)
        for (int y : {boardRow(21), boardRow(22), boardRow(23), boardRow(261), boardRow(262)})
            EXPECT_EQ(pixelOf(view, x, y), 4) << "frame pixel (" << x << "," << y << ")";
    // The grid lines run through the space columns and between the text rows; where a fill covers them
    // they are grey.
    for (int x = 427; x <= 603; x += 16)
        for (int y = boardRow(23); y <= boardRow(261); ++y)
            EXPECT_TRUE(pixelOf(view, x, y) == 4 || pixelOf(view, x, y) == 7)
                << "grid pixel (" << x << "," << y << ") is " << int(pixelOf(view, x, y));
    // These board rows map to display rows 95, 111, 127 and so on to 271, the last pixel row of
    // text rows 6..17. Uneven steps of 18 and 19 on the board thus become an even 16 on the
    // display.
    for (int y : {41, 59, 78, 96, 114, 132, 150, 169, 187, 205, 224, 242})
        for (int x = 411; x <= 620; ++x)
            EXPECT_TRUE(pixelOf(view, x, boardRow(y)) == 4 || pixelOf(view, x, boardRow(y)) == 7)
                << "grid pixel (" << x << "," << boardRow(y) << ")";
}

// The comparison covers the whole screen, so the solution view may leave nothing behind outside
// the panel either. Text colour 15 is set in between to show that the returning advert brings back
// 14.
TEST_F(SidePanelTest, SolutionViewEndsInTheAdvertExactlyAsItWasBefore) {
    showAdvert();
    const Pixels advert = snapshot();
    screen().setTextColor(15);  // as after the clue lines
    host.pushKey("\\");
    showSolution();
    EXPECT_EQ(firstDifference(advert, snapshot()), "");
    EXPECT_EQ(screen().foreground, 14);
}

// The cursor is put on a cell so that a letter key acted upon would have somewhere to go. The
// second key must still be queued afterwards, where pollKey finds it.
TEST_F(SidePanelTest, DismissingKeyIsConsumedAndNotActedOn) {
    placeCursor(1);
    host.pushKey("Q");
    host.pushKey("W");
    showSolution();
    EXPECT_EQ(host.keysLeft(), 1u) << "exactly one key closes the view";
    EXPECT_EQ(CellEntries[1], "");
    EXPECT_EQ(CursorState.CursorCell, 1);
    EXPECT_EQ(screen().pollKey(), "W");
}

// With no key queued, the host marks its input closed at the first wait and returns an empty
// string. showSolution must then return without waiting again and without drawing the advert.
TEST_F(SidePanelTest, SolutionViewStaysWhenInputHasClosed) {
    showSolution();
    EXPECT_EQ(host.waits(), 1);
    EXPECT_EQ(firstDifference(host.pixelsAtWait(), snapshot()), "");
}

TEST_F(SidePanelTest, SolutionRowsAreWhiteAfterClueLinesAndYellowWhenTheAdvertWasLast) {
    auto rowColour = [&] {
        // The "C" of CLAD, row 1 of the solution: text row 6, column 57; its colour is its top stroke's.
        host.pushKey("x");
        // Each call also ends in the advert, which sets the text colour to 14. Calling this
        // therefore changes what the next call will find.
        showSolution();
        const Pixels& view = host.pixelsAtWait();
        for (int dy = 0; dy < 16; ++dy)
            for (int dx = 0; dx < 8; ++dx)
                if ((Font8x16['C'][dy] >> (7 - dx)) & 1) return int(pixelOf(view, 8 * 56 + dx, 16 * 5 + dy));
        // Reached only if the glyph has no set pixel. The cast on the other return is needed
        // because a lambda's deduced return types must agree, and pixelOf gives an 8-bit value.
        return -1;
    };
    screen().setTextColor(15);  // the clue lines end in white
    EXPECT_EQ(rowColour(), 15) << "first showing after the clue lines";
    EXPECT_EQ(rowColour(), 14) << "second showing with no cursor movement";
    placeCursor(1);
    enterLetter("A");
    clearEntry();
    EXPECT_EQ(rowColour(), 14) << "typing and erasing leave the text colour alone";
}

// The block is 9 columns by 6 rows, x 424..495 and y 160..255. Everything around it in the panel
// must be green, so whatever stood there earlier is painted over.
TEST_F(SidePanelTest, SavePromptIsABlackBlockWithYellowText) {
    const std::array<std::string, 6> rows = {"         ", " Want To ", "  Save?  ",
                                             "         ", "   Y/N   ", "         "};
    const Pixels before = snapshot();
    screen().setTextColor(4);
    showSavePrompt();
    const Pixels after = snapshot();
    for (int row = 11; row <= 16; ++row)
        for (int column = 54; column <= 62; ++column)
            EXPECT_EQ(
                textCellMismatch(
                    after, row, column,
                    static_cast<unsigned char>(
                        rows[static_cast<std::size_t>(row - 11)][static_cast<std::size_t>(column - 54)]),
                    14),
                "");
    expectGreenPanelAround(before, after, textBlock(11, 16, 54, 62));
    EXPECT_EQ(screen().foreground, 14);
}

// The two tables are read with the same indices. In the third row, index 2 holds the C of Continue
// and an "r", so column 56 must be red while the rest of the word is yellow.
TEST_F(SidePanelTest, ContinuePromptIsABlackBlockWithTheAnswerLettersInRed) {
    // Text and colour of every cell: "r" red, anything else yellow (spaces show black either way).
    const std::array<std::string, 8> rows = {"           ", "  Want To  ", "  Continue ", "     OR    ",
                                             "    Renew  ", "           ", "    C/R    ", "           "};
    const std::array<std::string, 8> reds = {"           ", "           ", "  r        ", "           ",
                                             "    r      ", "           ", "    r r    ", "           "};
    const Pixels before = snapshot();
    screen().setTextColor(15);
    showContinuePrompt();
    const Pixels after = snapshot();
    for (int row = 11; row <= 18; ++row) {
        for (int column = 54; column <= 64; ++column) {
            const auto r = static_cast<std::size_t>(row - 11);
            const auto c = static_cast<std::size_t>(column - 54);
            const int colour = reds[r][c] == 'r' ? 4 : 14;
            EXPECT_EQ(textCellMismatch(after, row, column, static_cast<unsigned char>(rows[r][c]), colour),
                      "");
        }
    }
    expectGreenPanelAround(before, after, textBlock(11, 18, 54, 64));
    EXPECT_EQ(screen().foreground, 14);
}

// The name is only for failure messages. The pointer takes no arguments, so a display that needs
// preparation gets a wrapper such as showSolutionAndDismiss.
struct Display {
    const char* name;
    void (*show)();
};
void showSolutionAndDismiss() {
    // The cast is unchecked and relies on the fixture having installed a RecordingHost. Without
    // the queued key the input would close and the solution would stay up, so with it this entry
    // ends showing the advert.
    static_cast<RecordingHost&>(screen().host()).pushKey("x");
    showSolution();
}
const std::array<Display, 4> Displays = {{{"advert", showAdvert},
                                          {"solution", showSolutionAndDismiss},
                                          {"save", showSavePrompt},
                                          {"continue", showContinuePrompt}}};

// Runs all 16 pairs, a display over itself included. Only the panel is compared, because the
// advert's dot at row 68 lies above it and the prompts leave pixels out there as they were.
TEST_F(SidePanelTest, EveryDisplayIsDrawnFromScratchOverAnyOther) {
    for (const Display& shown : Displays) {
        const Pixels alone = panelOnly(pictureOf(shown.show));
        for (const Display& earlier : Displays) {
            const Pixels over = panelOnly(pictureOf([&] {
                earlier.show();
                shown.show();
            }));
            EXPECT_EQ(firstDifference(alone, over), "") << shown.name << " over " << earlier.name;
        }
    }
}

TEST_F(SidePanelTest, TextColourIs14AfterEveryDisplay) {
    for (const Display& display : Displays) {
        // None of the starting colours is 14, so each display has to set it itself. The screen is
        // not renewed between rounds, so later displays are drawn over earlier ones.
        for (int before : {15, 4, 0}) {
            screen().setTextColor(before);
            display.show();
            EXPECT_EQ(screen().foreground, 14) << display.name << " after text colour " << before;
        }
    }
}

}  // namespace
}  // namespace quillmark
