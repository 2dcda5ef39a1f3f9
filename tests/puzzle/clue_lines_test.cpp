// The clue texts and the two clue lines, read back from the screen's pixels through the font.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"
#include "puzzle/puzzle.h"
#include "puzzle_test_support.h"

namespace quillmark {
namespace {

using testing::PuzzleScreenTest;
using testing::readTextCell;
using testing::readTextRow;

// Checks the clue tables, then the two lines that show the current words' clues. The printed lists
// below are the reference: one test compares the filled tables with them entry by entry, and the
// screen tests look up the text each cell must show. Those tests set the shared CursorState,
// trigger a redraw through refreshCursorCell, a move or the show functions, and read the text rows
// back. The fixture first fills the surrounding rows with a marker, so a write outside the two
// fields shows up as well as a wrong text.
struct PrintedClue {
    // Position in the clue table, counted from 1. Entry 0 is kept empty for cells without a word
    // in that direction.
    int index;
    // Number shown beside the clue. It runs ahead of the index because across and down share one
    // numbering: down index 10 is clue 11.
    int clue;
    std::string_view text;
};

// clang-format off
const std::vector<PrintedClue> PrintedAcross = {
    { 1,  1, "Covered"},
    { 2,  5, "Big squeezers"},
    { 3,  9, "French feminine black"},
    { 4, 10, "Not full"},
    { 5, 12, "Scottish city"},
    { 6, 13, "About 4 of these make a gallon"},
    { 7, 15, "Not ordinary"},
    { 8, 16, "To rely upon"},
    { 9, 18, "Cereal"},
    {10, 19, "Italian masculine name"},
    {11, 20, "Actress Joanne"},
    {12, 21, "Saucy"},
    {13, 23, "Grease"},
    {14, 25, "Care for"},
    {15, 26, "Treasury"},
    {16, 27, "Soft drink"},
    {17, 30, "Spanish aunt"},
    {18, 31, "Skating surface"},
    {19, 35, "Thoroughfare (abbr.)"},
    {20, 36, "Precedes sequitur"},
    {21, 37, "Increase motor speed"},
    {22, 38, "You used it to get this VERAV"},
    {23, 42, "Bishop's office"},
    {24, 43, "Shudder"},
    {25, 45, "Calm"},
    {26, 47, "Deal with"},
    {27, 48, "Not services"},
    {28, 49, "Without"},
    {29, 50, "Small (suffix)"},
};
// The order must stay that of the index, since the screen tests look up entry index - 1 and do not
// search by clue number.
const std::vector<PrintedClue> PrintedDown = {
    { 1,  1, "Large mountain vulture"},
    { 2,  2, "Cover"},
    { 3,  3, "Assign"},
    { 4,  4, "Venison"},
    { 5,  5, "Units of loudness"},
    { 6,  6, "Leave out"},
    { 7,  7, "Inclined"},
    { 8,  8, "Took long steps"},
    { 9,  9, "Gentle push"},
    {10, 11, "Ache"},
    {11, 12, "Prepare"},
    {12, 14, "Nail head"},
    {13, 17, "United"},
    {14, 22, "Air Canada of old"},
    {15, 23, "Frequently"},
    {16, 24, "Pasture"},
    {17, 25, "Kind of computer program"},
    {18, 27, "Best if it's behind the horse"},
    {19, 28, "Open"},
    {20, 29, "Pries"},
    {21, 32, "Not outdoors"},
    {22, 33, "Christmases"},
    {23, 34, "Kind of human joint"},
    {24, 38, "Mournful sound"},
    {25, 39, "Scraps"},
    {26, 40, "Rim"},
    {27, 41, "Debatable"},
    {28, 44, "Precedes culpa"},
    {29, 46, "Bed"},
};
// clang-format on

constexpr int AcrossRow = 24;
// Four rows below the across line. The rows between, and one on either side, belong to the marker
// block and must survive each redraw.
constexpr int DownRow = 28;
constexpr char Marker = '\xB1';  // stands in for the frame and legend around the two lines
// Differs from the clue colours 14 and 15, so even a marker character rewritten in a clue colour
// would be noticed.
constexpr int MarkerColour = 2;

class ClueLines : public PuzzleScreenTest {
protected:
    // The base fixture goes first, then the marker is laid over the screen it leaves. An ASSERT
    // that fails here ends SetUp, and GoogleTest then skips the test body.
    void SetUp() override {
        PuzzleScreenTest::SetUp();
        // Rows 23 to 29 full of a marker, so that every cell the clue lines write shows.
        ASSERT_EQ(screen().setTextColor(MarkerColour), Failure::None);
        for (int row = 23; row <= 29; ++row) {
            ASSERT_EQ(screen().locate(row, 1), Failure::None);
            ASSERT_EQ(screen().printText(std::string(80, Marker)), Failure::None);
        }
    }

    // Goes through refreshCursorCell, as a move does, so indexes, clue numbers and both lines are
    // updated together. BoardLive has to be 1 or nothing is drawn, and it stays 1 afterwards,
    // which lets a test follow up with moveRight.
    void showCell(int cell) {
        CursorState.BoardLive = 1;
        CursorState.CursorCell = static_cast<CellNumber>(cell);
        refreshCursorCell();
    }

    // The line in `row` shows `number` in columns 4-5 and `text` from column 8, blank to column 39, in
    // `colour`; every other column of the row still holds the marker.
    void expectLine(int row, std::string_view number, std::string_view text, int colour) {
        SCOPED_TRACE("text row " + std::to_string(row));
        std::string field(text);
        // Columns 8 to 39 make 32 cells. Padding the expected text to that width turns leftovers
        // of an earlier clue into a mismatch; "Open" is followed by 28 spaces.
        field.resize(32, ' ');
        EXPECT_EQ(readTextRow(screen(), row, 4, 5), number);
        EXPECT_EQ(readTextRow(screen(), row, 8, 39), field);
        for (int column = 4; column <= 39; ++column) {
            // Columns 6 and 7 separate number from text and still hold the marker in its own
            // colour, so the clue colour does not apply to them.
            if (column == 6 || column == 7) continue;
            const auto cell = readTextCell(screen(), row, column);
            // Blank cells are exempt from the colour check. That is why a wholly blank line can be
            // tested with any colour value.
            if (cell.character != ' ') {
                EXPECT_EQ(cell.colour, colour) << "column " << column;
            }
        }
        for (int column = 1; column <= 80; ++column) {
            if ((column >= 4 && column <= 5) || (column >= 8 && column <= 39)) continue;
            const auto cell = readTextCell(screen(), row, column);
            EXPECT_EQ(cell.character, Marker) << "column " << column << " was written";
            EXPECT_EQ(cell.colour, MarkerColour) << "column " << column << " was written";
        }
    }

    // The -1 is never compared, because the text checks expect spaces in every cell of both
    // fields.
    void expectBlankLine(int row) { expectLine(row, "  ", "", -1); }

    void expectRowUntouched(int row) {
        EXPECT_EQ(readTextRow(screen(), row, 1, 80), std::string(80, Marker)) << "text row " << row;
    }
};

// Right-aligns the number in its two columns: 7 gives " 7" and 38 gives "38". It suits numbers
// from 0 to 99.
std::string numberField(int n) {
    return n < 10 ? " " + std::to_string(n) : std::to_string(n);
}

// The clue tables are global, so the reset runs both before the fill and after the checks. No
// screen is needed, hence a plain TEST.
TEST(ClueTables, HoldThePrintedTextsByteForByteWithEntryZeroEmpty) {
    resetPuzzleState();
    fillClueTables();
    ASSERT_EQ(PrintedAcross.size(), 29u);
    ASSERT_EQ(PrintedDown.size(), 29u);
    EXPECT_EQ(AcrossClues[0], "");
    EXPECT_EQ(DownClues[0], "");
    for (const PrintedClue& c : PrintedAcross) {
        EXPECT_EQ(AcrossClues[static_cast<std::size_t>(c.index)], c.text) << "across " << c.index;
        // Comparing optionals makes a missing clue number a failed expectation; dereferencing an
        // empty one would be undefined.
        EXPECT_EQ(acrossClueNumberOf(c.index), std::optional<ClueNumber>(c.clue)) << "across " << c.index;
        // A text starts in column 8, so 30 characters end in column 37 and fit the field that runs
        // to 39.
        EXPECT_LE(c.text.size(), 30u);
    }
    for (const PrintedClue& c : PrintedDown) {
        EXPECT_EQ(DownClues[static_cast<std::size_t>(c.index)], c.text) << "down " << c.index;
        EXPECT_EQ(downClueNumberOf(c.index), std::optional<ClueNumber>(c.clue)) << "down " << c.index;
        EXPECT_LE(c.text.size(), 30u);
    }
    resetPuzzleState();
}

TEST_F(ClueLines, CellOneShowsCoveredInYellowAndLargeMountainVultureInWhite) {
    showCell(1);
    expectLine(AcrossRow, " 1", "Covered", 14);
    expectLine(DownRow, " 1", "Large mountain vulture", 15);
    // expectLine has already covered these cells; the direct checks pin the colour of the number's
    // own digit, separately from the text.
    EXPECT_EQ(readTextCell(screen(), AcrossRow, 5).colour, 14);
    EXPECT_EQ(readTextCell(screen(), DownRow, 5).colour, 15);
    for (int row : {23, 25, 26, 27, 29}) expectRowUntouched(row);
}

// The numbers are strings of exactly two characters, because they are compared with columns 4 and
// 5 as they stand. Two spaces mean the cell has no word in that direction.
struct CellLines {
    int cell;
    const char* acrossNumber;
    const char* acrossText;
    const char* downNumber;
    const char* downText;
};

TEST_F(ClueLines, PrintedCasesIncludingCellsInNoWord) {
    // Cells 45 and 81 have no across word, 61 and 65 no down word, and 11 and 25 have both.
    const std::vector<CellLines> cases = {
        {45, "  ", "", "17", "United"},
        {81, "  ", "", "17", "United"},
        {61, "26", "Treasury", "  ", ""},
        {65, "26", "Treasury", "  ", ""},
        {11, " 9", "French feminine black", " 2", "Cover"},
        {25, "13", "About 4 of these make a gallon", " 5", "Units of loudness"},
    };
    for (const CellLines& c : cases) {
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        showCell(1);  // a cell with both words first, so a blank line has something to blank
        showCell(c.cell);
        expectLine(AcrossRow, c.acrossNumber, c.acrossText, 14);
        expectLine(DownRow, c.downNumber, c.downText, 15);
    }
}

TEST_F(ClueLines, EveryCellShowsTheCluesOfItsTwoWords) {
    // The screen is not cleared between cells, so each pass also proves that the previous cell's
    // clue was fully overwritten.
    for (int cell = 1; cell <= 125; ++cell) {
        SCOPED_TRACE("cell " + std::to_string(cell));
        showCell(cell);
        // Both lookups must yield a value for every cell from 1 to 125; an index of 0 is a valid
        // answer meaning no word.
        const int across = *acrossIndexOf(cell);
        const int down = *downIndexOf(cell);
        if (across == 0) {
            expectBlankLine(AcrossRow);
        } else {
            // The index counts from 1 and the vector from 0. Cell 90 has across index 22, so entry
            // 21 supplies clue 38.
            const PrintedClue& c = PrintedAcross[static_cast<std::size_t>(across - 1)];
            expectLine(AcrossRow, numberField(c.clue), c.text, 14);
        }
        if (down == 0) {
            expectBlankLine(DownRow);
        } else {
            const PrintedClue& c = PrintedDown[static_cast<std::size_t>(down - 1)];
            expectLine(DownRow, numberField(c.clue), c.text, 15);
        }
    }
}

TEST_F(ClueLines, ShorterTextLeavesNothingOfTheLongerOneBehind) {
    // This down text has 29 characters and fills columns 8 to 36. "Open" covers only 8 to 11, so
    // the redraw has to blank the other 25.
    showCell(96);
    expectLine(DownRow, "27", "Best if it's behind the horse", 15);
    moveRight();
    ASSERT_EQ(CursorState.CursorCell, 97);
    expectLine(AcrossRow, "43", "Shudder", 14);
    expectLine(DownRow, "28", "Open", 15);
}

TEST_F(ClueLines, LongestTextEndsInColumnThirtySeven) {
    // Cell 25 shows "About 4 of these make a gallon", 30 characters long: its last letter falls in
    // column 8 + 29 = 37.
    showCell(25);
    EXPECT_EQ(readTextCell(screen(), AcrossRow, 37).character, 'n');
    EXPECT_EQ(readTextRow(screen(), AcrossRow, 38, 39), "  ");
    EXPECT_EQ(readTextCell(screen(), AcrossRow, 40).character, Marker);
}

TEST_F(ClueLines, WithBoardLiveClearNothingOnTheScreenChanges) {
    showCell(1);
    const auto before = snapshot();
    CursorState.BoardLive = 0;
    // These cells have other clues than cell 1, so a redraw that ignored BoardLive would change
    // the picture.
    for (int cell : {45, 61, 90, 125}) {
        CursorState.CursorCell = static_cast<CellNumber>(cell);
        refreshCursorCell();
    }
    EXPECT_EQ(testing::firstDifference(before, snapshot()), "");
}

TEST_F(ClueLines, AnIndexOfZeroKeepsTheClueNumberAndShowsNone) {
    // Index and number disagree on purpose. The index alone decides whether a line is blank, and
    // showing a blank line must not clear the stored number.
    CursorState.AcrossIndex = 0;
    CursorState.AcrossClueNumber = 31;
    CursorState.DownIndex = 0;
    CursorState.DownClueNumber = 7;
    showClueLines();
    EXPECT_EQ(CursorState.AcrossClueNumber, 31);
    EXPECT_EQ(CursorState.DownClueNumber, 7);
    expectBlankLine(AcrossRow);
    expectBlankLine(DownRow);
}

TEST_F(ClueLines, EachLineShowsOnlyItsOwnState) {
    // The state is set by hand and no cell is involved, so each show function is seen working from
    // its own index and number.
    CursorState.AcrossIndex = 22;
    CursorState.AcrossClueNumber = 38;
    showAcrossClue();
    expectLine(AcrossRow, "38", "You used it to get this VERAV", 14);
    expectRowUntouched(DownRow);
    EXPECT_EQ(screen().foreground, 14);
    CursorState.DownIndex = 13;
    CursorState.DownClueNumber = 17;
    showDownClue();
    expectLine(DownRow, "17", "United", 15);
    // Checked again after the down line is drawn, to show that the second call left the first line
    // alone.
    expectLine(AcrossRow, "38", "You used it to get this VERAV", 14);
    EXPECT_EQ(screen().foreground, 15);
}

TEST_F(ClueLines, TextColourIsLeftAtTheColourOfTheLastLine) {
    // Colour 3 belongs to neither line, so the values read below must come from the calls.
    // showClueLines ends on 15, which means the down line is drawn last.
    ASSERT_EQ(screen().setTextColor(3), Failure::None);
    showClueLines();
    EXPECT_EQ(screen().foreground, 15);
    showAcrossClue();
    EXPECT_EQ(screen().foreground, 14);
    showDownClue();
    EXPECT_EQ(screen().foreground, 15);
}

}  // namespace
}  // namespace quillmark
