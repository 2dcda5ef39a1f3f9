// Tests of the letters in the cells: glyph shapes and places, the erase fill, typing and the space bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "display/display.h"
#include "game/error_trap.h"
#include "panel_test_support.h"
#include "platform/screen.h"
#include "puzzle/puzzle.h"

namespace quillmark {
namespace {

using namespace paneltest;

// Checks the letters drawn in the cells by comparing whole screen pictures pixel by pixel. Most
// tests build an expected picture and an actual one through pictureOf, which starts each from a
// newly installed screen with one cell current, and then ask for the first difference. Others
// snapshot the screen before and after a call and examine the changed pixels against the pen
// point. The puzzle entries, the glyph table and the installed screen are shared global state, so
// SetUp resets them before each test, and the drawing functions act on whichever cell placeCursor
// made current last.
class LetterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: resetDisplayState empties the glyph table, so fillLetterGlyphs has to
        // follow it, and the screen must be installed before the fixture board can be drawn on it.
        resetPuzzleState();
        resetDisplayState();
        installScreen(host);
        fillLetterGlyphs();
        drawBoardFixture();
    }

    // The letter pen point of the current cell, as a screen pixel.
    static Pixel penPoint() { return boardPixel(CursorState.CellOrigin.x + 1, CursorState.CellOrigin.y - 2); }

    // The picture of the fixture with `cell` current, after `draw`, on a fresh screen; the screen is left so.
    Pixels pictureOf(CellNumber cell, const auto& draw) {
        // Installing a screen and drawing the fixture again drops whatever an earlier picture
        // left, so two calls differ only by what their draw functions do. No reset function is
        // called here, and the glyph table filled in SetUp stays in use.
        installScreen(host);
        drawBoardFixture();
        placeCursor(cell);
        draw();
        return snapshot();
    }

    // The pixels a glyph sets, relative to the pen point, in a cell of rows 1..7.
    std::set<Pixel> glyphOffsets(const std::string& letter) {
        // The empty function gives the bare fixture with cell 1 current. As that screen stays
        // installed, the drawLetter below adds its strokes to exactly the picture held in before.
        const Pixels before = pictureOf(1, [] {});
        drawLetter(letter);
        const Pixel pen = penPoint();
        std::set<Pixel> offsets;
        // Screen rows grow downwards, so a pixel above the pen has a negative second offset: five
        // rows up is -5.
        for (const Pixel& p : changedPixels(before, snapshot())) offsets.insert({p.x - pen.x, p.y - pen.y});
        return offsets;
    }

    RecordingHost host;
};

// Indexes count from 1 as in LetterGlyphs, so 1 gives A and 26 gives Z. The argument must lie in
// 1..26; 0 would give the character before A.
std::string letterOf(int index) {
    return std::string(1, static_cast<char>('A' + index - 1));
}

// Every letter, in two cells of the upper seven rows and two of the lower six.
struct GlyphCase {
    int glyph;
    CellNumber cell;
    // GoogleTest finds this function by argument-dependent lookup and uses it to describe the
    // parameter in its failure output.
    friend void PrintTo(const GlyphCase& c, std::ostream* out) {
        *out << letterOf(c.glyph) << " in cell " << c.cell;
    }
};
// Gives 26 letters times 4 cells, 104 cases, and each parameterised test below runs once for every
// one of them.
std::vector<GlyphCase> allGlyphCases() {
    std::vector<GlyphCase> cases;
    for (int glyph = 1; glyph <= 26; ++glyph)
        for (CellNumber cell : {1, 60, 70, 125}) cases.push_back({glyph, cell});
    return cases;
}

// WithParamInterface adds GetParam to the existing fixture; TestWithParam would bring in a second
// Test base besides the one LetterTest already has.
class GlyphPlacement : public LetterTest, public ::testing::WithParamInterface<GlyphCase> {};

TEST_P(GlyphPlacement, GlyphIsColour1InsideItsBoxAboveTheBarWithAPixelInEveryRow) {
    const auto [glyph, cell] = GetParam();
    placeCursor(cell);
    const Pixels before = snapshot();
    drawLetter(letterOf(glyph));
    const Pixels after = snapshot();

    const Pixel pen = penPoint();
    // The pen lies 2 board units above the cell origin. The board maps 479 units onto 420 rows, so
    // that is about 1.75 rows and rounds to 1 or 2, which still has to leave the pen above the
    // bar.
    const int barRow = boardRow(CursorState.CellOrigin.y);
    ASSERT_LT(pen.y, barRow) << "the letter's lowest row must lie above the cursor bar";
    const auto changed = changedPixels(before, after);
    ASSERT_FALSE(changed.empty());
    // One flag for each of the 13 rows of the glyph box, indexed by the distance above the pen: 0
    // is the pen's own row and 12 the top one.
    std::vector<bool> rowHit(13, false);
    for (const Pixel& p : changed) {
        EXPECT_EQ(pixelOf(after, p.x, p.y), 1) << "pixel (" << p.x << "," << p.y << ")";
        EXPECT_GE(p.x, pen.x) << "pixel (" << p.x << "," << p.y << ") left of the glyph box";
        EXPECT_LE(p.x, pen.x + 11) << "pixel (" << p.x << "," << p.y << ") right of the glyph box";
        EXPECT_LE(p.y, pen.y) << "pixel (" << p.x << "," << p.y << ") below the pen point's row";
        EXPECT_GE(p.y, pen.y - 12) << "pixel (" << p.x << "," << p.y << ") above the glyph box";
        // The EXPECT checks above do not stop the test, so this condition keeps a pixel outside
        // the box from indexing past the flags.
        if (p.y <= pen.y && p.y >= pen.y - 12) rowHit[static_cast<std::size_t>(pen.y - p.y)] = true;
    }
    for (int k = 0; k < 13; ++k)
        EXPECT_TRUE(rowHit[static_cast<std::size_t>(k)]) << k << " rows above the pen";
    // Colour 7 is the cell's background. Other pixels of the pen's column may be set, as a G does,
    // but not the pen point itself.
    EXPECT_EQ(pixelOf(after, pen.x, pen.y), 7) << "a glyph never marks its starting point";
}

TEST_P(GlyphPlacement, EraseReturnsTheCellToItsPixelsBeforeTheLetterWithTheBar) {
    const auto [glyph, cell] = GetParam();
    // The expected picture never held a letter, but it has the bar, because eraseCell brings the
    // bar back.
    const Pixels expected = pictureOf(cell, [] { drawCursorBar(); });

    // Starts again without a bar, so the bar found at the end can only have come from eraseCell.
    installScreen(host);
    drawBoardFixture();
    placeCursor(cell);
    drawLetter(letterOf(glyph));
    eraseCell();
    EXPECT_EQ(firstDifference(expected, snapshot()), "")
        << "letter " << letterOf(glyph) << " in cell " << cell;
}

INSTANTIATE_TEST_SUITE_P(AllLetters, GlyphPlacement, ::testing::ValuesIn(allGlyphCases()),
                         [](const auto& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores; glyph 1 in cell 60 becomes A_cell60.
                             return letterOf(info.param.glyph) + "_cell" + std::to_string(info.param.cell);
                         });

TEST_F(LetterTest, AIsTwoUprightsACrossbarAndTwoDiagonalsToAPeak) {
    // Offsets are from the pen, which itself stays unset: the uprights stand 2 and 10 columns to
    // its right.
    std::set<Pixel> expected;
    for (int dy = 0; dy <= 8; ++dy) {
        expected.insert({2, -dy});
        expected.insert({10, -dy});
    }
    for (int dx = 3; dx <= 9; ++dx) expected.insert({dx, -5});
    // The rising stroke runs from (3,-9) to the peak at (6,-12), and the falling one from (7,-11)
    // to (10,-8). That last point is already the top of the right upright, and the set keeps it
    // once.
    for (int k = 1; k <= 4; ++k) {
        expected.insert({2 + k, -8 - k});   // up to the peak
        expected.insert({6 + k, -12 + k});  // down from it
    }
    EXPECT_EQ(glyphOffsets("A"), expected);
}

TEST_F(LetterTest, RIsPWithOneMoreDiagonalStrokeDownToTheRight) {
    // R is measured against P as drawn, so a change to P's strokes has to be made in R as well.
    // The extra stroke covers (5,-5) to (10,0).
    std::set<Pixel> expected = glyphOffsets("P");
    // P ends at (4,-6); the extra stroke runs six pixels down and to the right.
    for (int k = 1; k <= 6; ++k) expected.insert({4 + k, -6 + k});
    EXPECT_EQ(glyphOffsets("R"), expected);
}

TEST_F(LetterTest, LetterColourReferenceGivesTheSamePictureAsALiteralColour1) {
    for (int glyph = 1; glyph <= 26; ++glyph) {
        const std::string letter = letterOf(glyph);
        const Pixels literal = pictureOf(60, [&] {
            const Point pen = at(CursorState.CellOrigin.x + 1, CursorState.CellOrigin.y - 2);
            // Plotting in the background colour 7 moves the pen to the glyph's start without
            // leaving a visible mark.
            ASSERT_EQ(screen().plot(pen, 7), Failure::None);
            ASSERT_EQ(screen().drawCommands("c1" + LetterGlyphs[static_cast<std::size_t>(glyph)]),
                      Failure::None);
        });
        const Pixels referenced = pictureOf(60, [&] {
            // The value 12 shows that drawLetter sets LetterColour itself before the glyph string
            // is drawn; otherwise the two pictures would differ in colour.
            LetterColour = 12;  // whatever it held, the letter is drawn in 1
            drawLetter(letter);
        });
        EXPECT_EQ(firstDifference(literal, referenced), "") << "letter " << letter;
        EXPECT_EQ(LetterColour, 1);
    }
}

TEST_F(LetterTest, LettersDrawOnAScreenInstalledAfterTheTableWasFilled) {
    LastErrorCode = 0;
    // SetUp filled the table while another screen was installed. pictureOf replaces that screen
    // without refilling, so the stored strings must not depend on the screen they were built
    // under.
    const Pixels before = pictureOf(1, [] {});
    drawLetter("H");
    const auto changed = changedPixels(before, snapshot());
    EXPECT_FALSE(changed.empty());
    for (const Pixel& p : changed) EXPECT_EQ(screen().pixelAt(p.x, p.y), 1);
    EXPECT_EQ(LastErrorCode, 0);
}

TEST_F(LetterTest, EmptyTextOrACharacterWithoutGlyphDrawsNothingButPlacesThePen) {
    // These include the neighbours of the valid range: @ comes just before A and [ just after Z.
    // The byte FF is negative where char is signed, so a range test has to reject it as well.
    for (const std::string letter : {"", "a", "z", "1", "@", "[", "\xFF", "\x01", " "}) {
        placeCursor(30);
        const Pixels before = snapshot();
        drawLetter(letter);
        EXPECT_EQ(firstDifference(before, snapshot()), "") << "drawLetter(\"" << letter << "\")";
        EXPECT_EQ(screen().pen.x, penPoint().x);
        EXPECT_EQ(screen().pen.y, penPoint().y);
    }
}

TEST_F(LetterTest, DrawLetterWithoutArgumentDrawsTheCurrentCellsEntry) {
    const Pixels expected = pictureOf(44, [] { drawLetter("K"); });
    const Pixels actual = pictureOf(44, [] {
        // The entry is set after pictureOf has made cell 44 current, and drawLetter without an
        // argument looks up that cell's text.
        CellEntries[44] = "K";
        drawLetter();
    });
    EXPECT_EQ(firstDifference(expected, actual), "");
}

TEST_F(LetterTest, LettersInRowsEightToThirteenSitOnePixelLowerInTheirCells) {
    // Cells 60 and 70 are rows 7 and 8 of column 4; measure the glyph's lowest row from the cell's top line.
    auto lowestRowBelowTopLine = [&](CellNumber cell, int topLine) {
        const Pixels before = pictureOf(cell, [] {});
        drawLetter("I");
        // The largest y is the lowest row on the screen. If nothing was drawn, -1 remains and the
        // comparison below is made with a meaningless distance.
        int lowest = -1;
        for (const Pixel& p : changedPixels(before, snapshot())) lowest = std::max(lowest, p.y);
        return lowest - boardRow(topLine);
    };
    // Each cell is measured from its own top line, at board y 183 for row 8 and 159 for row 7, so
    // the row spacing cancels out.
    EXPECT_EQ(lowestRowBelowTopLine(70, 15 + 24 * 7), lowestRowBelowTopLine(60, 15 + 24 * 6) + 1);
}

TEST_F(LetterTest, TypingIntoAnEmptyCellOnlyDrawsTheLetter) {
    // The fixture shows no cursor bar: an erase would bring it back.
    const Pixels expected = pictureOf(52, [] { drawLetter("Q"); });
    const Pixels actual = pictureOf(52, [] { enterLetter("Q"); });
    EXPECT_EQ(firstDifference(expected, actual), "");
    EXPECT_EQ(CellEntries[52], "Q");
}

TEST_F(LetterTest, TypingOverALetterErasesItCompletelyAndShowsTheBarAgain) {
    struct Case {
        const char* first;
        const char* second;
    };
    // The second letter finds the entry filled and goes through the erase, which is why the
    // expected picture has the bar. Typing M over M takes the same path although the entry does
    // not change.
    for (const Case c : {Case{"W", "I"}, Case{"M", "M"}, Case{"B", "L"}, Case{"I", "W"}}) {
        for (CellNumber cell : {5, 99}) {
            const Pixels expected = pictureOf(cell, [&] {
                drawCursorBar();
                drawLetter(c.second);
            });
            const Pixels actual = pictureOf(cell, [&] {
                enterLetter(c.first);
                enterLetter(c.second);
            });
            EXPECT_EQ(firstDifference(expected, actual), "")
                << c.first << " then " << c.second << " in cell " << cell;
            EXPECT_EQ(CellEntries[cell], c.second);
        }
    }
}

TEST_F(LetterTest, KeysOutsideAToZChangeNeitherTheEntryNorThePicture) {
    const std::vector<std::string> keys = {"",
                                           "a",
                                           "z",
                                           "0",
                                           "9",
                                           "@",
                                           "[",
                                           "`",
                                           " ",
                                           "/",
                                           "\\",
                                           "\x1B",
                                           std::string("\0H", 2),
                                           std::string("\0M", 2),
                                           std::string(1, '\0'),
                                           "\xE9"};
    // A rejected key must neither fill an empty cell nor erase a held letter. The space in the
    // list is rejected too: clearing a cell is the work of clearEntry, not of enterLetter.
    for (const char* held : {"", "K"}) {
        placeCursor(17);
        if (*held) enterLetter(held);
        for (const std::string& key : keys) {
            const Pixels before = snapshot();
            enterLetter(key);
            EXPECT_EQ(CellEntries[17], held)
                << "key of " << key.size() << " characters, first " << int(key[0]);
            EXPECT_EQ(firstDifference(before, snapshot()), "")
                << "key code " << int(key.empty() ? -1 : key[0]);
        }
    }
}

TEST_F(LetterTest, SpaceOnAnEmptyCellRedrawsOnlyTheCursorBar) {
    const Pixels expected = pictureOf(81, [] { drawCursorBar(); });
    // The fixture shows no bar, so clearEntry must draw it even when there is no letter to remove.
    const Pixels actual = pictureOf(81, [] { clearEntry(); });
    EXPECT_EQ(firstDifference(expected, actual), "");
    EXPECT_EQ(CellEntries[81], "");
}

TEST_F(LetterTest, SpaceOnALetterLeavesAFreshCellWithTheBar) {
    const Pixels expected = pictureOf(81, [] { drawCursorBar(); });
    const Pixels actual = pictureOf(81, [] {
        enterLetter("X");
        clearEntry();
    });
    EXPECT_EQ(firstDifference(expected, actual), "");
    EXPECT_EQ(CellEntries[81], "");
}

TEST_F(LetterTest, EraseTouchesNoBlackPixelAndNothingOutsideItsCell) {
    // Cell 23 (row 3, column 5) with letters in the four cells around it and a black mark in its corner.
    for (CellNumber neighbour : {12, 22, 24, 34}) {
        placeCursor(neighbour);
        enterLetter("W");
    }
    // The cell's left line is at board x 107 and its top line at y 63, so this black square starts
    // one unit inside both, where a clue number would stand.
    ASSERT_EQ(screen().line(at(108, 64), at(112, 68), 0, LineKind::FilledBox), Failure::None);
    placeCursor(23);
    enterLetter("M");
    // Taken after the M is drawn, so a part of the mark that the letter covers no longer counts as
    // black here.
    const Pixels before = snapshot();
    eraseCell();
    const Pixels after = snapshot();
    const PixelBox cell = cellInterior(3, 5);
    for (const Pixel& p : changedPixels(before, after)) {
        EXPECT_TRUE(cell.contains(p)) << "pixel (" << p.x << "," << p.y << ") outside the cell changed";
        EXPECT_NE(pixelOf(before, p.x, p.y), 0) << "black pixel (" << p.x << "," << p.y << ") changed";
    }
}

TEST_F(LetterTest, GStrokeOverABlackPixelInItsFirstColumnLeavesItGreyAfterErase) {
    // A clue number pixel in the glyph's first column turns blue under a G and grey once the G is erased.
    placeCursor(55);
    const Pixel pen = penPoint();
    const Pixel mark{pen.x, pen.y - 5};
    // A segment with equal ends sets a single pixel, given in screen coordinates and not in board
    // units.
    screen().drawSegment(mark.x, mark.y, mark.x, mark.y, 0);
    enterLetter("G");
    EXPECT_EQ(screen().pixelAt(mark.x, mark.y), 1);
    clearEntry();
    EXPECT_EQ(screen().pixelAt(mark.x, mark.y), 7);
}

// The real board screen: every letter typed and erased in every cell leaves the board as it was, with the
// bar, except the clue number pixels that a G covers in seven numbered cells.
TEST_F(LetterTest, OnTheBoardScreenEveryLetterErasesBackToTheCellWithItsBar) {
    const std::set<CellNumber> numberUnderG = {55, 68, 77, 78, 91, 96, 99};
    installScreen(host);
    ASSERT_EQ(screen().setMode(GraphicsMode), Failure::None);
    drawBoardScreen();
    std::set<CellNumber> foundUnderG;
    for (CellNumber cell = 1; cell <= WhiteCellCount; ++cell) {
        placeCursor(cell);
        const Pixels board = snapshot();
        // clearEntry leaves the bar behind, so each letter is compared with the barred picture,
        // while the one without the bar is kept for the check after the last letter.
        drawCursorBar();
        const Pixels withBar = snapshot();
        for (int glyph = 1; glyph <= 26; ++glyph) {
            const std::string letter = letterOf(glyph);
            enterLetter(letter);
            clearEntry();
            const Pixels after = snapshot();
            if (after == withBar) continue;
            const auto changed = changedPixels(withBar, after);
            // A G may leave grey what was a clue number pixel in its first column, and nothing else.
            const Pixel pen = penPoint();
            // An accepted leftover lies in the pen's column and went from black to grey; a single
            // other changed pixel makes the whole difference a failure.
            const bool onlyNumberPixels = std::ranges::all_of(changed, [&](const Pixel& p) {
                return p.x == pen.x && pixelOf(withBar, p.x, p.y) == 0 && pixelOf(after, p.x, p.y) == 7;
            });
            if (letter == "G" && onlyNumberPixels)
                foundUnderG.insert(cell);
            else
                EXPECT_EQ(firstDifference(withBar, after), "") << letter << " in cell " << cell;
            // Put the board back as it was for the next letter.
            for (const Pixel& p : changed)
                screen().drawSegment(p.x, p.y, p.x, p.y, pixelOf(withBar, p.x, p.y));
        }
        // Removing the bar must give back the picture from before it, so that the next cell starts
        // from an unchanged board.
        eraseCursorBar();
        ASSERT_EQ(firstDifference(board, snapshot()), "") << "the bar of cell " << cell;
    }
    // Comparing the sets catches both a cell that newly loses number pixels and a listed one that
    // no longer does.
    EXPECT_EQ(foundUnderG, numberUnderG);
}

TEST_F(LetterTest, ResetEmptiesTheGlyphTableAndFillingRestoresIt) {
    resetDisplayState();
    for (const auto& glyph : LetterGlyphs) EXPECT_EQ(glyph, "");
    fillLetterGlyphs();
    // Slot 0 stays empty after filling because letters start at index 1.
    EXPECT_EQ(LetterGlyphs[0], "");
    for (int i = 1; i <= 26; ++i)
        EXPECT_FALSE(LetterGlyphs[static_cast<std::size_t>(i)].empty()) << letterOf(i);
}

}  // namespace
}  // namespace quillmark
