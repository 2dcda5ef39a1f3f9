// The four moves over the board and what refreshCursorCell recomputes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "puzzle/puzzle.h"
#include "puzzle_test_support.h"

namespace quillmark {
namespace {

using testing::MapNumbering;
using testing::numberTheMap;
using testing::PuzzleScreenTest;
using testing::whiteInMap;

// Checks how the cursor travels over the 13 by 13 board and what is recomputed when it lands. Each
// test puts a cell number into the shared CursorState, calls a move or refreshCursorCell, and
// reads the result from the same record. Moves are compared with a small model that walks the
// block map, and also with tables of fixed cell numbers that do not depend on that model. The
// refresh tests separate the cell origin, which follows a valid cell at any time, from the word
// indexes and clue numbers, which follow only while BoardLive is 1.
enum class Direction { Right, Left, Down, Up };
constexpr std::array<Direction, 4> AllDirections = {Direction::Right, Direction::Left, Direction::Down,
                                                    Direction::Up};

// Used only to label failure messages.
const char* nameOf(Direction d) {
    switch (d) {
        case Direction::Right:
            return "right";
        case Direction::Left:
            return "left";
        case Direction::Down:
            return "down";
        case Direction::Up:
            return "up";
    }
    // Reached only by a value outside the four enumerators; it keeps every path returning a
    // string.
    return "?";
}

// The move functions take no arguments and return nothing that is used here: the caller sets
// CursorState.CursorCell beforehand and reads it afterwards.
void move(Direction d) {
    switch (d) {
        case Direction::Right:
            moveRight();
            break;
        case Direction::Left:
            moveLeft();
            break;
        case Direction::Down:
            moveDown();
            break;
        case Direction::Up:
            moveUp();
            break;
    }
}

// The move rule on the block map: step, wrap at the edge, pass over blocks.
int cellAfterMove(const MapNumbering& map, int from, Direction d) {
    const BoardSquare start = map.squareOfCell[static_cast<std::size_t>(from)];
    // Exactly one of dr and dc is nonzero, so the walk stays in its row or its column.
    const int dr = d == Direction::Down ? 1 : d == Direction::Up ? -1 : 0;
    const int dc = d == Direction::Right ? 1 : d == Direction::Left ? -1 : 0;
    int r = start.row;
    int c = start.column;
    // The step comes before the test because the start cell is itself white. For the same reason
    // the loop ends: after 13 steps at the latest it is back at the start.
    do {
        // Shifts to 0..12, steps, wraps and shifts back. Up from row 1 gives (0 - 1 + 13) % 13 + 1
        // = 13, and down from row 13 gives 1. Adding 13 matters because % on a negative number
        // yields a negative result in C++.
        r = (r - 1 + dr + 13) % 13 + 1;
        c = (c - 1 + dc + 13) % 13 + 1;
    } while (!whiteInMap(r, c));
    return map.cell[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

CellPosition originByFormula(const BoardSquare& s) {
    // From row 8 on everything sits one unit lower, so row 7 gives 179 and row 8 gives 204, a gap
    // of 25 where other rows are 24 apart. Cell 90, in row 10 and column 7, gets (165, 252).
    const int y = s.row <= 7 ? 35 + 24 * (s.row - 1) : 36 + 24 * (s.row - 1);
    return {static_cast<std::int16_t>(21 + 24 * (s.column - 1)), static_cast<std::int16_t>(y)};
}

// Adds nothing to the base fixture; it gives the move tests a suite name of their own.
class CursorMoves : public PuzzleScreenTest {};

TEST_F(CursorMoves, EveryCellInEveryDirectionFollowsTheStepWrapAndSkipRule) {
    const MapNumbering map = numberTheMap();
    for (int from = 1; from <= 125; ++from) {
        for (Direction d : AllDirections) {
            // Set anew for each direction, since the move before has changed it.
            CursorState.CursorCell = static_cast<CellNumber>(from);
            move(d);
            const int expected = cellAfterMove(map, from, d);
            // Fatal, because the checks below describe the expected cell and would say little
            // about a cursor that went elsewhere.
            ASSERT_EQ(CursorState.CursorCell, expected) << "from " << from << " " << nameOf(d);
            // Only a move was called, so this also shows that a move refreshes the origin itself.
            EXPECT_EQ(CursorState.CellOrigin,
                      originByFormula(map.squareOfCell[static_cast<std::size_t>(expected)]))
                << "from " << from << " " << nameOf(d);
            const BoardSquare a = map.squareOfCell[static_cast<std::size_t>(from)];
            const BoardSquare b = map.squareOfCell[static_cast<std::size_t>(expected)];
            // Both squares come from the map, so this guards the model: a horizontal move may not
            // change the row, nor a vertical one the column.
            if (d == Direction::Right || d == Direction::Left) {
                EXPECT_EQ(a.row, b.row) << "from " << from << " " << nameOf(d);
            } else {
                EXPECT_EQ(a.column, b.column) << "from " << from << " " << nameOf(d);
            }
        }
    }
}

// The cell reached from `cell` by one move in each direction.
struct MoveExample {
    int cell, right, left, down, up;
};

// These numbers are written out, so an error shared by the model and the moves would still be
// caught here.
TEST_F(CursorMoves, PrintedExampleTable) {
    // clang-format off
    const std::vector<MoveExample> examples = {
        //cell right left down  up
        {  1,   2,   8,  10, 118},
        {  4,   5,   3,  13, 121},
        {  8,   1,   7,  17, 125},
        { 19,  20,  30,  31,  96},
        { 36,  37,  35,  45,  90},
        { 45,  46,  44,  54,  36},
        { 51,  52,  50,  69,  44},
        { 61,  62,  60,  88,  34},
        { 66,  60,  65,  74,  56},
        { 90,  91,  89,  36,  81},
        {118, 119, 125,   1, 109},
        {125, 118, 124,   8, 116},
    };
    // clang-format on
    for (const MoveExample& e : examples) {
        // Pairs each column of the table with its direction. The order here has to match the
        // meaning of the fields, not their position.
        const std::array<std::pair<Direction, int>, 4> cases = {{{Direction::Right, e.right},
                                                                 {Direction::Left, e.left},
                                                                 {Direction::Down, e.down},
                                                                 {Direction::Up, e.up}}};
        for (const auto& [d, to] : cases) {
            CursorState.CursorCell = static_cast<CellNumber>(e.cell);
            move(d);
            EXPECT_EQ(CursorState.CursorCell, to) << "from " << e.cell << " " << nameOf(d);
        }
    }
}

// `what` names the situation under test and appears only in the failure message.
struct EdgeMove {
    int from;
    Direction direction;
    int to;
    const char* what;
};

TEST_F(CursorMoves, WrapsAtTheEdgesAndPassesOverBlocks) {
    const std::vector<EdgeMove> cases = {
        {8, Direction::Right, 1, "right wraps row 1"},
        {30, Direction::Right, 19, "right wraps row 3"},
        {125, Direction::Right, 118, "right wraps row 13"},
        {1, Direction::Left, 8, "left wraps row 1"},
        {42, Direction::Left, 48, "left wraps row 5"},
        {118, Direction::Down, 1, "down wraps column 3"},
        {90, Direction::Down, 36, "down wraps column 7 over blocks"},
        {1, Direction::Up, 118, "up wraps column 3"},
        {36, Direction::Up, 90, "up wraps column 7 over blocks"},
        {45, Direction::Right, 46, "right over three blocks"},
        {61, Direction::Down, 88, "down over two blocks"},
        {51, Direction::Down, 69, "down over one block"},
    };
    // Some cases combine both rules: from 90 down, the walk leaves the bottom edge and passes over
    // blocks before it reaches 36. Others only skip, as 61 to 88 does over the blocks in rows 8
    // and 9.
    for (const EdgeMove& c : cases) {
        CursorState.CursorCell = static_cast<CellNumber>(c.from);
        move(c.direction);
        EXPECT_EQ(CursorState.CursorCell, c.to) << c.what;
    }
}

TEST_F(CursorMoves, MovesIgnoreTheLettersInTheCells) {
    // Fills every entry, so a move that took a filled cell for a block, or stopped at one, would
    // miss 46. The move from 45 already has three real blocks to pass.
    for (auto& entry : CellEntries) entry = "Z";
    CursorState.CursorCell = 45;
    moveRight();
    EXPECT_EQ(CursorState.CursorCell, 46);
}

TEST_F(CursorMoves, AMoveFromACellOffTheBoardStartsOverOnCellOne) {
    // One value just below the valid range 1 to 125, one just above it and one negative.
    for (int bad : {0, 126, -3}) {
        for (Direction d : AllDirections) {
            CursorState.CursorCell = static_cast<CellNumber>(bad);
            move(d);
            EXPECT_EQ(CursorState.CursorCell, 1) << "from " << bad << " " << nameOf(d);
            // Cell 1 lies in row 1, column 3: x = 21 + 24 * 2 = 69 and y = 35. The origin is
            // therefore recomputed for the restart, not left over.
            EXPECT_EQ(CursorState.CellOrigin, (CellPosition{69, 35}));
        }
    }
}

// Again only a suite name, here for the tests that call refreshCursorCell directly.
class RefreshCursorCell : public PuzzleScreenTest {};

TEST_F(RefreshCursorCell, WithBoardLiveClearOnlyTheOriginChanges) {
    // Trying -1 beside 0 shows that live does not simply mean nonzero.
    for (std::int16_t clear : {std::int16_t{0}, std::int16_t{-1}}) {
        // A fresh record for each value, so the origin from the first pass cannot satisfy the
        // check in the second.
        CursorState = CursorRecord{};
        CursorState.BoardLive = clear;
        // Placeholder words that differ from those of cell 90, which are across 22 with clue 38
        // and down 13 with clue 17. An update that should not happen would therefore show.
        CursorState.AcrossIndex = 7;
        CursorState.DownIndex = 11;
        CursorState.AcrossClueNumber = 15;
        CursorState.DownClueNumber = 12;
        CursorState.CursorCell = 90;
        const auto before = snapshot();
        refreshCursorCell();
        EXPECT_EQ(CursorState.CellOrigin, (CellPosition{165, 252}));
        EXPECT_EQ(CursorState.AcrossIndex, 7);
        EXPECT_EQ(CursorState.DownIndex, 11);
        EXPECT_EQ(CursorState.AcrossClueNumber, 15);
        EXPECT_EQ(CursorState.DownClueNumber, 12);
        EXPECT_EQ(testing::firstDifference(before, snapshot()), "") << "BoardLive " << clear;
    }
}

// Index and clue number are separate values: across index 22 carries clue 38.
struct LiveCell {
    int cell;
    int across, acrossClue, down, downClue;
};

// Every cell listed lies in a word both ways, so all four values must be replaced on each pass.
// Cells with a word in one direction only are tested next.
TEST_F(RefreshCursorCell, WithBoardLiveSetTheWordsAndClueNumbersFollowTheCell) {
    // clang-format off
    const std::vector<LiveCell> cells = {
        //cell across clue down clue
        {  1,   1,   1,   1,   1},
        { 11,   3,   9,   2,   2},
        { 90,  22,  38,  13,  17},
        {125,  29,  50,  21,  32},
    };
    // clang-format on
    for (const LiveCell& c : cells) {
        CursorState.BoardLive = 1;
        CursorState.CursorCell = static_cast<CellNumber>(c.cell);
        refreshCursorCell();
        SCOPED_TRACE("cell " + std::to_string(c.cell));
        EXPECT_EQ(CursorState.AcrossIndex, c.across);
        EXPECT_EQ(CursorState.AcrossClueNumber, c.acrossClue);
        EXPECT_EQ(CursorState.DownIndex, c.down);
        EXPECT_EQ(CursorState.DownClueNumber, c.downClue);
    }
}

TEST_F(RefreshCursorCell, ACellInNoWordKeepsThatDirectionsClueNumber) {
    CursorState.BoardLive = 1;
    // The steps build on one another: this cell supplies the across number 19 that has to survive
    // the move to cell 45.
    CursorState.CursorCell = 44;  // across 10 (clue 19), down 1 (clue 1)
    refreshCursorCell();
    CursorState.CursorCell = 45;  // no across word, down 13 (clue 17)
    refreshCursorCell();
    // The index drops to 0 while the number stays, so a reader must test the index before trusting
    // the number.
    EXPECT_EQ(CursorState.AcrossIndex, 0);
    EXPECT_EQ(CursorState.AcrossClueNumber, 19);
    EXPECT_EQ(CursorState.DownIndex, 13);
    EXPECT_EQ(CursorState.DownClueNumber, 17);
    CursorState.CursorCell = 61;  // across 15 (clue 26), no down word
    refreshCursorCell();
    // Across moves on to 26 because cell 61 has an across word; down keeps the 17 left by cell 45.
    EXPECT_EQ(CursorState.AcrossClueNumber, 26);
    EXPECT_EQ(CursorState.DownIndex, 0);
    EXPECT_EQ(CursorState.DownClueNumber, 17);
}

TEST_F(RefreshCursorCell, ACellOffTheBoardLeavesOriginAndWordsAsTheyWere) {
    CursorState.BoardLive = 1;
    // Loads known values first, so that "unchanged" can be told apart from "cleared".
    CursorState.CursorCell = 90;
    refreshCursorCell();
    // Unlike a move, which restarts on cell 1, a plain refresh with such a cell number keeps the
    // origin and words of the last valid cell.
    for (int bad : {0, 126}) {
        CursorState.CursorCell = static_cast<CellNumber>(bad);
        refreshCursorCell();
        EXPECT_EQ(CursorState.CellOrigin, (CellPosition{165, 252})) << bad;
        EXPECT_EQ(CursorState.AcrossIndex, 22) << bad;
        EXPECT_EQ(CursorState.DownIndex, 13) << bad;
        EXPECT_EQ(CursorState.AcrossClueNumber, 38) << bad;
        EXPECT_EQ(CursorState.DownClueNumber, 17) << bad;
    }
}

}  // namespace
}  // namespace quillmark
