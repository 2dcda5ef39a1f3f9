// The board tables and their lookups against the puzzle's printed tables and the block map.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "puzzle/puzzle.h"
#include "puzzle_test_support.h"

namespace quillmark {
namespace {

using testing::MapNumbering;
using testing::numberTheMap;
using testing::whiteInMap;

// Cell numbers run on without gaps along a row, skipping blocks, so last - first + 1 equals count.
// The 13 counts add up to 125.
struct RowRange {
    int row, first, last, count;
};
// clang-format off
constexpr std::array<RowRange, 13> RowRanges = {{
    //row first last count
    {  1,   1,   8,   8},
    {  2,   9,  18,  10},
    {  3,  19,  30,  12},
    {  4,  31,  41,  11},
    {  5,  42,  48,   7},
    {  6,  49,  59,  11},
    {  7,  60,  66,   7},
    {  8,  67,  77,  11},
    {  9,  78,  84,   7},
    { 10,  85,  95,  11},
    { 11,  96, 107,  12},
    { 12, 108, 117,  10},
    { 13, 118, 125,   8},
}};
// clang-format on

// clang-format off
constexpr std::array<int, 13> OriginYOfRow    = { 35,  59,  83, 107, 131, 155, 179, 204, 228, 252, 276, 300, 324 };
// The columns step evenly by 24, whereas the row origins above step by 25 once, from 179 to 204
// between rows 7 and 8.
constexpr std::array<int, 13> OriginXOfColumn = { 21,  45,  69,  93, 117, 141, 165, 189, 213, 237, 261, 285, 309 };
// clang-format on

struct AcrossRow {
    // Rows and columns count from 1. Neighbouring cells of an across word have consecutive
    // numbers, so the first and last cell describe it fully. The index is the word's place in the
    // table and differs from its clue number: word 5 bears clue 12.
    int index, clue, row, firstColumn, lastColumn, firstCell, lastCell, length;
};
// clang-format off
constexpr std::array<AcrossRow, 29> AcrossTable = {{
    //idx clue  row  columns    cells   length
    {  1,   1,   1,   3,   6,   1,   4,  4},
    {  2,   5,   1,   8,  11,   5,   8,  4},
    {  3,   9,   2,   2,   6,   9,  13,  5},
    {  4,  10,   2,   8,  12,  14,  18,  5},
    {  5,  12,   3,   1,   6,  19,  24,  6},
    {  6,  13,   3,   8,  13,  25,  30,  6},
    {  7,  15,   4,   1,   3,  31,  33,  3},
    {  8,  16,   4,   5,   9,  34,  38,  5},
    {  9,  18,   4,  11,  13,  39,  41,  3},
    { 10,  19,   5,   1,   3,  42,  44,  3},
    { 11,  20,   5,  11,  13,  46,  48,  3},
    { 12,  21,   6,   1,   4,  49,  52,  4},
    { 13,  23,   6,   6,   8,  53,  55,  3},
    { 14,  25,   6,  10,  13,  56,  59,  4},
    { 15,  26,   7,   4,  10,  60,  66,  7},
    { 16,  27,   8,   1,   4,  67,  70,  4},
    { 17,  30,   8,   6,   8,  71,  73,  3},
    { 18,  31,   8,  10,  13,  74,  77,  4},
    { 19,  35,   9,   1,   3,  78,  80,  3},
    { 20,  36,   9,  11,  13,  82,  84,  3},
    { 21,  37,  10,   1,   3,  85,  87,  3},
    { 22,  38,  10,   5,   9,  88,  92,  5},
    { 23,  42,  10,  11,  13,  93,  95,  3},
    { 24,  43,  11,   1,   6,  96, 101,  6},
    { 25,  45,  11,   8,  13, 102, 107,  6},
    { 26,  47,  12,   2,   6, 108, 112,  5},
    { 27,  48,  12,   8,  12, 113, 117,  5},
    { 28,  49,  13,   3,   6, 118, 121,  4},
    { 29,  50,  13,   8,  11, 122, 125,  4},
}};
// clang-format on

struct DownRow {
    int index, clue, column, firstRow, lastRow;
    // Numbers going down are not consecutive, so each cell is listed from top to bottom: word 1
    // passes through 1, 10, 21, 33, 44 and 51.
    std::vector<int> cells;
    int length;
};
// clang-format off
const std::vector<DownRow> DownTable = {
    //idx clue  col  rows     cells                             length
    {  1,   1,   3,   1,   6, {1, 10, 21, 33, 44, 51}, 6},
    {  2,   2,   4,   1,   3, {2, 11, 22}, 3},
    {  3,   3,   5,   1,   4, {3, 12, 23, 34}, 4},
    {  4,   4,   6,   1,   4, {4, 13, 24, 35}, 4},
    {  5,   5,   8,   1,   4, {5, 14, 25, 37}, 4},
    {  6,   6,   9,   1,   4, {6, 15, 26, 38}, 4},
    {  7,   7,  10,   1,   3, {7, 16, 27}, 3},
    {  8,   8,  11,   1,   6, {8, 17, 28, 39, 46, 57}, 6},
    {  9,   9,   2,   2,   6, {9, 20, 32, 43, 50}, 5},
    { 10,  11,  12,   2,   6, {18, 29, 40, 47, 58}, 5},
    { 11,  12,   1,   3,   6, {19, 31, 42, 49}, 4},
    { 12,  14,  13,   3,   6, {30, 41, 48, 59}, 4},
    { 13,  17,   7,   4,  10, {36, 45, 54, 63, 72, 81, 90}, 7},
    { 14,  22,   4,   6,   8, {52, 60, 70}, 3},
    { 15,  23,   6,   6,   8, {53, 62, 71}, 3},
    { 16,  24,   8,   6,   8, {55, 64, 73}, 3},
    { 17,  25,  10,   6,   8, {56, 66, 74}, 3},
    { 18,  27,   1,   8,  11, {67, 78, 85, 96}, 4},
    { 19,  28,   2,   8,  12, {68, 79, 86, 97, 108}, 5},
    { 20,  29,   3,   8,  13, {69, 80, 87, 98, 109, 118}, 6},
    { 21,  32,  11,   8,  13, {75, 82, 93, 105, 116, 125}, 6},
    { 22,  33,  12,   8,  12, {76, 83, 94, 106, 117}, 5},
    { 23,  34,  13,   8,  11, {77, 84, 95, 107}, 4},
    { 24,  38,   5,  10,  13, {88, 100, 111, 120}, 4},
    { 25,  39,   6,  10,  13, {89, 101, 112, 121}, 4},
    { 26,  40,   8,  10,  13, {91, 102, 113, 122}, 4},
    { 27,  41,   9,  10,  13, {92, 103, 114, 123}, 4},
    { 28,  44,   4,  11,  13, {99, 110, 119}, 3},
    { 29,  46,  10,  11,  13, {104, 115, 124}, 3},
};
// clang-format on

// The membership tables square by square; -1 for a block.
// clang-format off
constexpr int B = -1;
// A 0 marks a white square that belongs to no across word: row 5, column 7 is cell 45 and row 9,
// column 7 is cell 81. The array counts from 0, so a lookup subtracts 1 from the row and the
// column.
constexpr std::array<std::array<int, 13>, 13> AcrossGrid = {{
    {{ B,  B,  1,  1,  1,  1,  B,  2,  2,  2,  2,  B,  B }},
    {{ B,  3,  3,  3,  3,  3,  B,  4,  4,  4,  4,  4,  B }},
    {{ 5,  5,  5,  5,  5,  5,  B,  6,  6,  6,  6,  6,  6 }},
    {{ 7,  7,  7,  B,  8,  8,  8,  8,  8,  B,  9,  9,  9 }},
    {{10, 10, 10,  B,  B,  B,  0,  B,  B,  B, 11, 11, 11 }},
    {{12, 12, 12, 12,  B, 13, 13, 13,  B, 14, 14, 14, 14 }},
    {{ B,  B,  B, 15, 15, 15, 15, 15, 15, 15,  B,  B,  B }},
    {{16, 16, 16, 16,  B, 17, 17, 17,  B, 18, 18, 18, 18 }},
    {{19, 19, 19,  B,  B,  B,  0,  B,  B,  B, 20, 20, 20 }},
    {{21, 21, 21,  B, 22, 22, 22, 22, 22,  B, 23, 23, 23 }},
    {{24, 24, 24, 24, 24, 24,  B, 25, 25, 25, 25, 25, 25 }},
    {{ B, 26, 26, 26, 26, 26,  B, 27, 27, 27, 27, 27,  B }},
    {{ B,  B, 28, 28, 28, 28,  B, 29, 29, 29, 29,  B,  B }},
}};
// The zeros here are row 7, columns 5 and 9, which are cells 61 and 65. They have a block above
// and below, so no down word passes through them.
constexpr std::array<std::array<int, 13>, 13> DownGrid = {{
    {{ B,  B,  1,  2,  3,  4,  B,  5,  6,  7,  8,  B,  B }},
    {{ B,  9,  1,  2,  3,  4,  B,  5,  6,  7,  8, 10,  B }},
    {{11,  9,  1,  2,  3,  4,  B,  5,  6,  7,  8, 10, 12 }},
    {{11,  9,  1,  B,  3,  4, 13,  5,  6,  B,  8, 10, 12 }},
    {{11,  9,  1,  B,  B,  B, 13,  B,  B,  B,  8, 10, 12 }},
    {{11,  9,  1, 14,  B, 15, 13, 16,  B, 17,  8, 10, 12 }},
    {{ B,  B,  B, 14,  0, 15, 13, 16,  0, 17,  B,  B,  B }},
    {{18, 19, 20, 14,  B, 15, 13, 16,  B, 17, 21, 22, 23 }},
    {{18, 19, 20,  B,  B,  B, 13,  B,  B,  B, 21, 22, 23 }},
    {{18, 19, 20,  B, 24, 25, 13, 26, 27,  B, 21, 22, 23 }},
    {{18, 19, 20, 28, 24, 25,  B, 26, 27, 29, 21, 22, 23 }},
    {{ B, 19, 20, 28, 24, 25,  B, 26, 27, 29, 21, 22,  B }},
    {{ B,  B, 20, 28, 24, 25,  B, 26, 27, 29, 21,  B,  B }},
}};
// clang-format on

TEST(BoardMap, BlocksAndCellNumbersFollowTheBlockMapInReadingOrder) {
    const MapNumbering map = numberTheMap();
    int blocks = 0;
    for (int r = 1; r <= 13; ++r) {
        for (int c = 1; c <= 13; ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
            EXPECT_EQ(isBlock(r, c), !whiteInMap(r, c));
            // The map's arrays are indexed by row and column directly, without subtracting 1, and
            // hold 0 for a block.
            const int expected = map.cell[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (expected == 0) {
                ++blocks;
                EXPECT_FALSE(cellAt(r, c).has_value());
            } else {
                EXPECT_EQ(cellAt(r, c), std::optional<CellNumber>(expected));
            }
        }
    }
    // The board has 13 * 13 = 169 squares, and 169 - 125 cells leaves 44 blocks.
    EXPECT_EQ(blocks, 44);
    // Entry 0 is padding so that a cell number can be used as the index. The size is asserted
    // because the loop below reads up to entry 125.
    ASSERT_EQ(map.squareOfCell.size(), 126u);
    for (int cell = 1; cell <= 125; ++cell) {
        EXPECT_EQ(squareOf(cell),
                  std::optional<BoardSquare>(map.squareOfCell[static_cast<std::size_t>(cell)]))
            << "cell " << cell;
    }
}

TEST(BoardMap, EachRowHoldsItsPrintedRangeOfCells) {
    for (const RowRange& range : RowRanges) {
        std::vector<int> cells;
        for (int c = 1; c <= 13; ++c) {
            // Blocks give an empty optional and are skipped, so only the white squares are
            // collected, from left to right.
            if (const auto cell = cellAt(range.row, c)) cells.push_back(*cell);
        }
        // Calling front or back on an empty vector is undefined, so the test has to stop here if
        // the row gave no cells.
        ASSERT_FALSE(cells.empty()) << "row " << range.row;
        EXPECT_EQ(cells.front(), range.first) << "row " << range.row;
        EXPECT_EQ(cells.back(), range.last) << "row " << range.row;
        EXPECT_EQ(static_cast<int>(cells.size()), range.count) << "row " << range.row;
    }
}

// Off the board a missing cell does not imply a block: cellAt is empty and isBlock is false too.
// Code that needs to know about blocks must ask isBlock.
TEST(BoardMap, SquaresOffTheBoardAreNeitherBlocksNorCells) {
    for (const auto& [r, c] : std::vector<std::pair<int, int>>{{0, 3}, {14, 3}, {3, 0}, {3, 14}, {-1, -1}}) {
        EXPECT_FALSE(isBlock(r, c)) << r << "," << c;
        EXPECT_FALSE(cellAt(r, c).has_value()) << r << "," << c;
        EXPECT_FALSE(clueNumberAt(r, c).has_value()) << r << "," << c;
    }
}

TEST(CellOriginTable, EveryCellTakesItsColumnXAndRowY) {
    for (int cell = 1; cell <= 125; ++cell) {
        const auto square = squareOf(cell);
        ASSERT_TRUE(square.has_value()) << "cell " << cell;
        // Squares count from 1 and the origin tables from 0. Cell 1 is at row 1, column 3, which
        // gives x 69 from entry 2 and y 35 from entry 0.
        const CellPosition expected{
            static_cast<std::int16_t>(OriginXOfColumn[static_cast<std::size_t>(square->column - 1)]),
            static_cast<std::int16_t>(OriginYOfRow[static_cast<std::size_t>(square->row - 1)])};
        EXPECT_EQ(cellOrigin(cell), std::optional<CellPosition>(expected)) << "cell " << cell;
    }
}

TEST(CellOriginTable, RowsEightToThirteenSitOneUnitLowerInTheirCells) {
    for (int r = 1; r <= 13; ++r) {
        // Horizontal grid lines are 24 apart, starting at 15. Row 7 gives 159 + 20 = 179 and row 8
        // gives 183 + 21 = 204, which is where the step of 25 comes from.
        const int topGridLine = 15 + 24 * (r - 1);
        const int below = r <= 7 ? 20 : 21;
        EXPECT_EQ(OriginYOfRow[static_cast<std::size_t>(r - 1)] - topGridLine, below) << "row " << r;
        // Any cell of the row will do, as they share one y, so the first white square is taken. A
        // row without one would give 0, which has no origin and fails the assertion below.
        const auto cell = [&] {
            for (int c = 1; c <= 13; ++c)
                if (auto n = cellAt(r, c)) return *n;
            return CellNumber{0};
        }();
        ASSERT_TRUE(cellOrigin(cell).has_value());
        EXPECT_EQ(cellOrigin(cell)->y, topGridLine + below) << "row " << r;
    }
    for (int c = 1; c <= 13; ++c) {
        // Columns keep the same offset of 10 from their left grid line all the way across: column
        // 13 gives 11 + 288 + 10 = 309.
        EXPECT_EQ(OriginXOfColumn[static_cast<std::size_t>(c - 1)], 11 + 24 * (c - 1) + 10) << "column " << c;
    }
}

TEST(CellOriginTable, PrintedEdgeCells) {
    EXPECT_EQ(cellOrigin(1), std::optional<CellPosition>({69, 35}));
    // Cells 66 and 67 are the last of row 7 and the first of row 8, on either side of the uneven
    // step in y.
    EXPECT_EQ(cellOrigin(66), std::optional<CellPosition>({237, 179}));
    EXPECT_EQ(cellOrigin(67), std::optional<CellPosition>({21, 204}));
    EXPECT_EQ(cellOrigin(125), std::optional<CellPosition>({261, 324}));
}

TEST(WordTables, AcrossWordsCoverTheirPrintedCellsAndBearTheirClueNumbers) {
    int total = 0;
    for (const AcrossRow& w : AcrossTable) {
        SCOPED_TRACE("across word " + std::to_string(w.index));
        EXPECT_EQ(acrossClueNumberOf(w.index), std::optional<ClueNumber>(w.clue));
        // The printed columns and cells must span the same length, otherwise the loop below would
        // walk a different number of squares than the table claims.
        EXPECT_EQ(w.lastColumn - w.firstColumn + 1, w.length);
        EXPECT_EQ(w.lastCell - w.firstCell + 1, w.length);
        for (int c = w.firstColumn; c <= w.lastColumn; ++c) {
            const auto cell = cellAt(w.row, c);
            // The cell is dereferenced on the next lines, so a block inside a word has to end the
            // test here.
            ASSERT_TRUE(cell.has_value()) << "column " << c;
            EXPECT_EQ(*cell, w.firstCell + (c - w.firstColumn));
            EXPECT_EQ(acrossIndexOf(*cell), std::optional<WordIndex>(w.index)) << "cell " << *cell;
        }
        // A word is a maximal run: the squares beside its ends are blocks or off the board.
        EXPECT_FALSE(whiteInMap(w.row, w.firstColumn - 1));
        // The run may end at the edge of the board, so whiteInMap must answer false for columns 0
        // and 14 as well as for blocks.
        EXPECT_FALSE(whiteInMap(w.row, w.lastColumn + 1));
        total += w.length;
    }
    // Two of the 125 cells lie in no across word, and across words never share a cell, so the
    // lengths add up to 123.
    EXPECT_EQ(total, 123);
    std::vector<int> inNoWord;
    for (int cell = 1; cell <= 125; ++cell) {
        // An index of 0 is a real answer, meaning a cell on the board without an across word. An
        // empty optional would mean that the cell number is out of range.
        if (acrossIndexOf(cell) == std::optional<WordIndex>(0)) inNoWord.push_back(cell);
    }
    EXPECT_EQ(inNoWord, (std::vector<int>{45, 81}));
}

TEST(WordTables, DownWordsCoverTheirPrintedCellsAndBearTheirClueNumbers) {
    // The across table has its size fixed by its type, but this one is a vector, so a lost or
    // added row shows only through this check.
    ASSERT_EQ(DownTable.size(), 29u);
    int total = 0;
    for (const DownRow& w : DownTable) {
        SCOPED_TRACE("down word " + std::to_string(w.index));
        EXPECT_EQ(downClueNumberOf(w.index), std::optional<ClueNumber>(w.clue));
        // The loop below indexes the cell list by row, so a list of the wrong length must stop the
        // test before it is read.
        ASSERT_EQ(static_cast<int>(w.cells.size()), w.length);
        EXPECT_EQ(w.lastRow - w.firstRow + 1, w.length);
        for (int r = w.firstRow; r <= w.lastRow; ++r) {
            // The row offset picks the cell: word 13 runs from row 4 to row 10, so row 6 reads
            // entry 2, which is cell 54.
            const int cell = w.cells[static_cast<std::size_t>(r - w.firstRow)];
            EXPECT_EQ(cellAt(r, w.column), std::optional<CellNumber>(cell)) << "row " << r;
            EXPECT_EQ(downIndexOf(cell), std::optional<WordIndex>(w.index)) << "cell " << cell;
        }
        EXPECT_FALSE(whiteInMap(w.firstRow - 1, w.column));
        EXPECT_FALSE(whiteInMap(w.lastRow + 1, w.column));
        total += w.length;
    }
    EXPECT_EQ(total, 123);
    std::vector<int> inNoWord;
    for (int cell = 1; cell <= 125; ++cell) {
        if (downIndexOf(cell) == std::optional<WordIndex>(0)) inNoWord.push_back(cell);
    }
    EXPECT_EQ(inNoWord, (std::vector<int>{61, 65}));
}

// The tests above go from words to cells. Going through all squares instead also covers the blocks
// and the cells that have an index of 0.
TEST(WordTables, MembershipSquareBySquareMatchesBothPrintedGrids) {
    for (int r = 1; r <= 13; ++r) {
        for (int c = 1; c <= 13; ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
            const int across = AcrossGrid[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
            const int down = DownGrid[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
            const auto cell = cellAt(r, c);
            // Comparing the two conditions checks both directions at once: no cell where the grid
            // has a block, and no block where there is a cell.
            EXPECT_EQ(across == B, !cell.has_value());
            EXPECT_EQ(down == B, !cell.has_value());
            if (!cell) continue;
            EXPECT_EQ(acrossIndexOf(*cell), std::optional<WordIndex>(across));
            EXPECT_EQ(downIndexOf(*cell), std::optional<WordIndex>(down));
        }
    }
}

// The five steps that give the tables, carried out here on the block map alone.
struct DerivedWord {
    // The row and column are those of the word's first square.
    int row, column, length;
};
// Words are added in the reading order of their first squares, so the entry at position i is the
// word with index i + 1.
struct DerivedBoard {
    std::vector<DerivedWord> across, down;
    // The extra row and column 0 stay unused so that squares can be indexed from 1 to 13 directly.
    std::array<std::array<int, 14>, 14> number{};  // clue number of each square, 0 for none
    int numbered = 0;
};

DerivedBoard deriveFromTheMap() {
    DerivedBoard d;
    for (int r = 1; r <= 13; ++r) {
        for (int c = 1; c <= 13; ++c) {
            // The white square to the right is required so that a lone square starts no word. Cell
            // 45 has blocks on both sides and therefore begins nothing across.
            const bool startsAcross = whiteInMap(r, c) && !whiteInMap(r, c - 1) && whiteInMap(r, c + 1);
            const bool startsDown = whiteInMap(r, c) && !whiteInMap(r - 1, c) && whiteInMap(r + 1, c);
            if (startsAcross) {
                // The count stops at a block or just past column 13, so it relies on whiteInMap
                // being false off the board. The start condition guarantees a length of at least
                // 2.
                int length = 0;
                while (whiteInMap(r, c + length)) ++length;
                d.across.push_back({r, c, length});
            }
            if (startsDown) {
                int length = 0;
                while (whiteInMap(r + length, c)) ++length;
                d.down.push_back({r, c, length});
            }
            if (startsAcross || startsDown) {
                // A square that starts both an across and a down word takes a single number,
                // shared by the two. That is why 58 words need only 50 numbers. Incrementing first
                // makes the first number 1 and keeps 0 free for squares without one.
                d.number[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = ++d.numbered;
            }
        }
    }
    return d;
}

TEST(WordTables, PrintedWordsAndClueNumbersAreThoseTheBlockMapGives) {
    const DerivedBoard d = deriveFromTheMap();
    EXPECT_EQ(d.numbered, 50);
    // Both sizes are asserted because the loop below indexes the derived lists and the printed
    // tables with the same counter.
    ASSERT_EQ(d.across.size(), 29u);
    ASSERT_EQ(d.down.size(), 29u);
    for (std::size_t i = 0; i < 29; ++i) {
        const DerivedWord& a = d.across[i];
        const AcrossRow& printed = AcrossTable[i];
        EXPECT_EQ(printed.row, a.row) << "across " << i + 1;
        EXPECT_EQ(printed.firstColumn, a.column) << "across " << i + 1;
        EXPECT_EQ(printed.length, a.length) << "across " << i + 1;
        // The clue number is read at the word's first square. Down word 9 starts at row 2, column
        // 2, where across word 3 starts as well, so both are printed with clue 9.
        EXPECT_EQ(printed.clue, d.number[static_cast<std::size_t>(a.row)][static_cast<std::size_t>(a.column)])
            << "across " << i + 1;
        const DerivedWord& w = d.down[i];
        const DownRow& printedDown = DownTable[i];
        EXPECT_EQ(printedDown.firstRow, w.row) << "down " << i + 1;
        EXPECT_EQ(printedDown.column, w.column) << "down " << i + 1;
        EXPECT_EQ(printedDown.length, w.length) << "down " << i + 1;
        EXPECT_EQ(printedDown.clue,
                  d.number[static_cast<std::size_t>(w.row)][static_cast<std::size_t>(w.column)])
            << "down " << i + 1;
    }
    for (int r = 1; r <= 13; ++r) {
        for (int c = 1; c <= 13; ++c) {
            const int n = d.number[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            // Visiting every square also shows that those which start no word, blocks included,
            // give an empty optional and not 0.
            EXPECT_EQ(clueNumberAt(r, c), n == 0 ? std::nullopt : std::optional<ClueNumber>(n))
                << "row " << r << " column " << c;
        }
    }
}

TEST(Lookups, ArgumentsOutsideTheirTablesHaveNoResult) {
    // Valid cells are 1 to 125, so 0 and 126 are the nearest values outside on either side.
    for (int cell : {-1, 0, 126, 32767}) {
        EXPECT_FALSE(cellOrigin(cell).has_value()) << cell;
        EXPECT_FALSE(acrossIndexOf(cell).has_value()) << cell;
        EXPECT_FALSE(downIndexOf(cell).has_value()) << cell;
        EXPECT_FALSE(squareOf(cell).has_value()) << cell;
    }
    // The 0 that acrossIndexOf and downIndexOf give for a cell without a word is not a valid
    // argument here, so callers must test for it before asking for a clue number.
    for (int index : {-1, 0, 30, 100}) {
        EXPECT_FALSE(acrossClueNumberOf(index).has_value()) << index;
        EXPECT_FALSE(downClueNumberOf(index).has_value()) << index;
    }
    for (int cell : {1, 125}) {
        EXPECT_TRUE(cellOrigin(cell).has_value());
        EXPECT_TRUE(acrossIndexOf(cell).has_value());
        EXPECT_TRUE(downIndexOf(cell).has_value());
    }
    for (int index : {1, 29}) {
        EXPECT_TRUE(acrossClueNumberOf(index).has_value());
        EXPECT_TRUE(downClueNumberOf(index).has_value());
    }
}

// An index of 0 means that the cell has no word in that direction; the clue number beside it is
// then only a filler and is not compared.
struct CellFacts {
    int cell;
    CellPosition origin;
    int across, acrossClue, down, downClue;
};

TEST(Lookups, PrintedEdgeCasesOfSingleCells) {
    // clang-format off
    const std::vector<CellFacts> facts = {
        //cell  origin      across clue down clue
        {  1, { 69,  35},   1,   1,   1,   1},
        { 11, { 93,  59},   3,   9,   2,   2},
        {  2, { 93,  35},   1,   1,   2,   2},
        { 22, { 93,  83},   5,  12,   2,   2},
        { 45, {165, 131},   0,   0,  13,  17},
        { 81, {165, 228},   0,   0,  13,  17},
        { 61, {117, 179},  15,  26,   0,   0},
        { 65, {213, 179},  15,  26,   0,   0},
        {125, {261, 324},  29,  50,  21,  32},
    };
    // clang-format on
    for (const CellFacts& f : facts) {
        SCOPED_TRACE("cell " + std::to_string(f.cell));
        EXPECT_EQ(cellOrigin(f.cell), std::optional<CellPosition>(f.origin));
        EXPECT_EQ(acrossIndexOf(f.cell), std::optional<WordIndex>(f.across));
        EXPECT_EQ(downIndexOf(f.cell), std::optional<WordIndex>(f.down));
        // Cells 45 and 81 have no across word, and looking up a clue number for index 0 would give
        // an empty optional, not the 0 in the table.
        if (f.across != 0) {
            EXPECT_EQ(acrossClueNumberOf(f.across), std::optional<ClueNumber>(f.acrossClue));
        }
        if (f.down != 0) {
            EXPECT_EQ(downClueNumberOf(f.down), std::optional<ClueNumber>(f.downClue));
        }
    }
}

TEST(PuzzleState, ResetPutsEveryTableAndTheCursorBackToProgramStart) {
    // Filling the tables first makes the checks for empty strings below meaningful, since
    // untouched tables could pass them without any reset.
    fillClueTables();
    CellEntries[7] = "Q";
    // Every field gets a value other than its start value, so one that the reset forgets is
    // noticed. The values also agree with each other: cell 90 is at row 10, column 7, in across
    // word 22 with clue 38 and down word 13 with clue 17.
    CursorState.CursorCell = 90;
    CursorState.CellOrigin = {165, 252};
    CursorState.AcrossIndex = 22;
    CursorState.DownIndex = 13;
    CursorState.AcrossClueNumber = 38;
    CursorState.DownClueNumber = 17;
    CursorState.BoardLive = 1;
    resetPuzzleState();
    EXPECT_TRUE(
        std::all_of(CellEntries.begin(), CellEntries.end(), [](const std::string& s) { return s.empty(); }));
    EXPECT_TRUE(
        std::all_of(AcrossClues.begin(), AcrossClues.end(), [](const std::string& s) { return s.empty(); }));
    EXPECT_TRUE(
        std::all_of(DownClues.begin(), DownClues.end(), [](const std::string& s) { return s.empty(); }));
    EXPECT_EQ(CursorState.CursorCell, 1);
    // This is the origin of cell 1, so the position and the cursor cell agree straight after a
    // reset.
    EXPECT_EQ(CursorState.CellOrigin, (CellPosition{69, 35}));
    EXPECT_EQ(CursorState.AcrossIndex, 1);
    EXPECT_EQ(CursorState.DownIndex, 1);
    // Word 1 bears clue 1 in both directions, yet the clue numbers restart at 0. After a reset
    // they do not match the indexes until they are set again.
    EXPECT_EQ(CursorState.AcrossClueNumber, 0);
    EXPECT_EQ(CursorState.DownClueNumber, 0);
    EXPECT_EQ(CursorState.BoardLive, 0);
}

}  // namespace
}  // namespace quillmark
