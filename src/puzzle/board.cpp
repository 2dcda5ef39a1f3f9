// The board of puzzle 12 as constant tables: blocks, cell numbers, cell origins, words and clue numbers.
#include <algorithm>
#include <span>

#include "puzzle/puzzle.h"

namespace quillmark {

// Holds the fixed 13 by 13 board and answers where a cell lies, which words cross it and which
// clue number a word or square has. Lookups by cell first get a square from squareOf and then read
// a table by row and column, while clue numbers come from the two word lists. Grids and lists
// repeat the same facts, so static_asserts compare them, and a mismatch in cells or word positions
// stops the build. Rows, columns, cells and words count from 1. The cursor record, cell entries
// and clue texts change at run time, and resetPuzzleState resets them together.
CursorRecord CursorState;
// One entry longer than the number of cells, so a CellNumber is the subscript as it stands.
std::array<std::string, WhiteCellCount + 1> CellEntries;

namespace {

using Grid = std::array<std::array<std::int16_t, BoardSize>, BoardSize>;

// A black square in the grids below.
constexpr std::int16_t X = -1;

// The board: each white cell's CellNumber, X for a block.
// clang-format off
constexpr Grid CellNumbers = {{
    //  1    2    3    4    5    6    7    8    9   10   11   12   13
    {{  X,   X,   1,   2,   3,   4,   X,   5,   6,   7,   8,   X,   X }},  // row 1
    {{  X,   9,  10,  11,  12,  13,   X,  14,  15,  16,  17,  18,   X }},  // row 2
    {{ 19,  20,  21,  22,  23,  24,   X,  25,  26,  27,  28,  29,  30 }},  // row 3
    {{ 31,  32,  33,   X,  34,  35,  36,  37,  38,   X,  39,  40,  41 }},  // row 4
    {{ 42,  43,  44,   X,   X,   X,  45,   X,   X,   X,  46,  47,  48 }},  // row 5
    {{ 49,  50,  51,  52,   X,  53,  54,  55,   X,  56,  57,  58,  59 }},  // row 6
    {{  X,   X,   X,  60,  61,  62,  63,  64,  65,  66,   X,   X,   X }},  // row 7
    {{ 67,  68,  69,  70,   X,  71,  72,  73,   X,  74,  75,  76,  77 }},  // row 8
    {{ 78,  79,  80,   X,   X,   X,  81,   X,   X,   X,  82,  83,  84 }},  // row 9
    {{ 85,  86,  87,   X,  88,  89,  90,  91,  92,   X,  93,  94,  95 }},  // row 10
    {{ 96,  97,  98,  99, 100, 101,   X, 102, 103, 104, 105, 106, 107 }},  // row 11
    {{  X, 108, 109, 110, 111, 112,   X, 113, 114, 115, 116, 117,   X }},  // row 12
    {{  X,   X, 118, 119, 120, 121,   X, 122, 123, 124, 125,   X,   X }},  // row 13
}};
// clang-format on

// CellOrigin y of each row. Rows 8 to 13 sit one unit lower in their cells than rows 1 to 7.
// clang-format off
constexpr std::array<std::int16_t, BoardSize> RowOriginY = {
//   1    2    3    4    5    6    7    8    9   10   11   12   13
    35,  59,  83, 107, 131, 155, 179, 204, 228, 252, 276, 300, 324,
};
// CellOrigin x of each column: 10 units right of the cell's left grid line.
constexpr std::array<std::int16_t, BoardSize> ColumnOriginX = {
//   1    2    3    4    5    6    7    8    9   10   11   12   13
    21,  45,  69,  93, 117, 141, 165, 189, 213, 237, 261, 285, 309,
};
// clang-format on

// AcrossIndex of every square; 0 for a white cell alone in its row.
// clang-format off
constexpr Grid AcrossIndexes = {{
    // 1   2   3   4   5   6   7   8   9  10  11  12  13
    {{ X,  X,  1,  1,  1,  1,  X,  2,  2,  2,  2,  X,  X }},  // row 1
    {{ X,  3,  3,  3,  3,  3,  X,  4,  4,  4,  4,  4,  X }},  // row 2
    {{ 5,  5,  5,  5,  5,  5,  X,  6,  6,  6,  6,  6,  6 }},  // row 3
    {{ 7,  7,  7,  X,  8,  8,  8,  8,  8,  X,  9,  9,  9 }},  // row 4
    {{10, 10, 10,  X,  X,  X,  0,  X,  X,  X, 11, 11, 11 }},  // row 5
    {{12, 12, 12, 12,  X, 13, 13, 13,  X, 14, 14, 14, 14 }},  // row 6
    {{ X,  X,  X, 15, 15, 15, 15, 15, 15, 15,  X,  X,  X }},  // row 7
    {{16, 16, 16, 16,  X, 17, 17, 17,  X, 18, 18, 18, 18 }},  // row 8
    {{19, 19, 19,  X,  X,  X,  0,  X,  X,  X, 20, 20, 20 }},  // row 9
    {{21, 21, 21,  X, 22, 22, 22, 22, 22,  X, 23, 23, 23 }},  // row 10
    {{24, 24, 24, 24, 24, 24,  X, 25, 25, 25, 25, 25, 25 }},  // row 11
    {{ X, 26, 26, 26, 26, 26,  X, 27, 27, 27, 27, 27,  X }},  // row 12
    {{ X,  X, 28, 28, 28, 28,  X, 29, 29, 29, 29,  X,  X }},  // row 13
}};
// clang-format on

// DownIndex of every square; 0 for a white cell alone in its column.
// clang-format off
constexpr Grid DownIndexes = {{
    // 1   2   3   4   5   6   7   8   9  10  11  12  13
    {{ X,  X,  1,  2,  3,  4,  X,  5,  6,  7,  8,  X,  X }},  // row 1
    {{ X,  9,  1,  2,  3,  4,  X,  5,  6,  7,  8, 10,  X }},  // row 2
    {{11,  9,  1,  2,  3,  4,  X,  5,  6,  7,  8, 10, 12 }},  // row 3
    {{11,  9,  1,  X,  3,  4, 13,  5,  6,  X,  8, 10, 12 }},  // row 4
    {{11,  9,  1,  X,  X,  X, 13,  X,  X,  X,  8, 10, 12 }},  // row 5
    {{11,  9,  1, 14,  X, 15, 13, 16,  X, 17,  8, 10, 12 }},  // row 6
    {{ X,  X,  X, 14,  0, 15, 13, 16,  0, 17,  X,  X,  X }},  // row 7
    {{18, 19, 20, 14,  X, 15, 13, 16,  X, 17, 21, 22, 23 }},  // row 8
    {{18, 19, 20,  X,  X,  X, 13,  X,  X,  X, 21, 22, 23 }},  // row 9
    {{18, 19, 20,  X, 24, 25, 13, 26, 27,  X, 21, 22, 23 }},  // row 10
    {{18, 19, 20, 28, 24, 25,  X, 26, 27, 29, 21, 22, 23 }},  // row 11
    {{ X, 19, 20, 28, 24, 25,  X, 26, 27, 29, 21, 22,  X }},  // row 12
    {{ X,  X, 20, 28, 24, 25,  X, 26, 27, 29, 21,  X,  X }},  // row 13
}};
// clang-format on

struct AcrossWord {
    // Repeats the entry's own place in AcrossWords and is the value the word's cells hold in
    // AcrossIndexes.
    WordIndex index;
    // Across and down words share one run of clue numbers, so this gets ahead of the index: word 4
    // has clue 10.
    ClueNumber clue;
    std::int16_t row;
    // Both end columns belong to the word: 3 to 6 makes word 1 four cells long.
    std::int16_t firstColumn;
    std::int16_t lastColumn;
};

// The across record turned on its side: one column and an inclusive span of rows. Word 13 covers
// rows 4 to 10 of column 7, seven cells. Its indexes are separate from the across ones: index 10
// is clue 11 here but clue 19 there.
struct DownWord {
    WordIndex index;
    ClueNumber clue;
    std::int16_t column;
    std::int16_t firstRow;
    std::int16_t lastRow;
};

// The across words in the reading order of their first cells; entry 0 is no word.
// clang-format off
constexpr std::array<AcrossWord, WordCount + 1> AcrossWords = {{
    // index clue  row  columns
    {  0,   0,   0,   0,   0 },
    {  1,   1,   1,   3,   6 },
    {  2,   5,   1,   8,  11 },
    {  3,   9,   2,   2,   6 },
    {  4,  10,   2,   8,  12 },
    {  5,  12,   3,   1,   6 },
    {  6,  13,   3,   8,  13 },
    {  7,  15,   4,   1,   3 },
    {  8,  16,   4,   5,   9 },
    {  9,  18,   4,  11,  13 },
    { 10,  19,   5,   1,   3 },
    { 11,  20,   5,  11,  13 },
    { 12,  21,   6,   1,   4 },
    { 13,  23,   6,   6,   8 },
    { 14,  25,   6,  10,  13 },
    { 15,  26,   7,   4,  10 },
    { 16,  27,   8,   1,   4 },
    { 17,  30,   8,   6,   8 },
    { 18,  31,   8,  10,  13 },
    { 19,  35,   9,   1,   3 },
    { 20,  36,   9,  11,  13 },
    { 21,  37,  10,   1,   3 },
    { 22,  38,  10,   5,   9 },
    { 23,  42,  10,  11,  13 },
    { 24,  43,  11,   1,   6 },
    { 25,  45,  11,   8,  13 },
    { 26,  47,  12,   2,   6 },
    { 27,  48,  12,   8,  12 },
    { 28,  49,  13,   3,   6 },
    { 29,  50,  13,   8,  11 },
}};
// clang-format on

// The down words in the reading order of their first cells; entry 0 is no word.
// clang-format off
constexpr std::array<DownWord, WordCount + 1> DownWords = {{
    // index clue column rows
    {  0,   0,   0,   0,   0 },
    {  1,   1,   3,   1,   6 },
    {  2,   2,   4,   1,   3 },
    {  3,   3,   5,   1,   4 },
    {  4,   4,   6,   1,   4 },
    {  5,   5,   8,   1,   4 },
    {  6,   6,   9,   1,   4 },
    {  7,   7,  10,   1,   3 },
    {  8,   8,  11,   1,   6 },
    {  9,   9,   2,   2,   6 },
    { 10,  11,  12,   2,   6 },
    { 11,  12,   1,   3,   6 },
    { 12,  14,  13,   3,   6 },
    { 13,  17,   7,   4,  10 },
    { 14,  22,   4,   6,   8 },
    { 15,  23,   6,   6,   8 },
    { 16,  24,   8,   6,   8 },
    { 17,  25,  10,   6,   8 },
    { 18,  27,   1,   8,  11 },
    { 19,  28,   2,   8,  12 },
    { 20,  29,   3,   8,  13 },
    { 21,  32,  11,   8,  13 },
    { 22,  33,  12,   8,  12 },
    { 23,  34,  13,   8,  11 },
    { 24,  38,   5,  10,  13 },
    { 25,  39,   6,  10,  13 },
    { 26,  40,   8,  10,  13 },
    { 27,  41,   9,  10,  13 },
    { 28,  44,   4,  11,  13 },
    { 29,  46,  10,  11,  13 },
}};
// clang-format on

constexpr std::int16_t gridAt(const Grid& grid, int row, int column) {
    // Checks no range: row 0 would become a huge subscript. Callers need a square already known to
    // be on the board; in a constant expression a bad subscript fails to compile.
    return grid[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

constexpr bool onBoard(int row, int column) {
    return row >= 1 && row <= BoardSize && column >= 1 && column <= BoardSize;
}

// A square off the board counts as not white, so the word checks can ask about column 0 or 14
// beside an edge. The && stops before gridAt reads outside the grid.
constexpr bool whiteSquare(int row, int column) {
    return onBoard(row, column) && gridAt(CellNumbers, row, column) != X;
}

// Where each cell lies, by CellNumber; entry 0 unused.
constexpr std::array<BoardSquare, WhiteCellCount + 1> CellSquares = [] {
    std::array<BoardSquare, WhiteCellCount + 1> squares{};
    for (int r = 1; r <= BoardSize; ++r) {
        for (int c = 1; c <= BoardSize; ++c) {
            const int cell = gridAt(CellNumbers, r, c);
            // Turns CellNumbers inside out: the 1 in row 1, column 3 makes squares[1] = {1, 3}.
            // Blocks must be skipped because X is -1, which is no valid subscript.
            if (cell != X) squares[static_cast<std::size_t>(cell)] = {r, c};
        }
    }
    return squares;
}();

// The tables are typed in by hand; these checks keep them telling the same story at compile time.
constexpr bool cellsNumberedInReadingOrder() {
    // Read row by row, the white cells must run 1, 2, 3 and so on. That rules out gaps and
    // duplicates, so CellSquares has a real square for every cell number.
    int next = 1;
    for (int r = 1; r <= BoardSize; ++r) {
        for (int c = 1; c <= BoardSize; ++c) {
            const int cell = gridAt(CellNumbers, r, c);
            if (cell == X) continue;
            if (cell != next) return false;
            ++next;
        }
    }
    // After the last cell next stands one past it, so 125 white cells leave 126.
    return next == WhiteCellCount + 1;
}
static_assert(cellsNumberedInReadingOrder());

// Looks only at where the blocks are. A 0 in an index grid counts as white, since it marks a cell
// without a word in that direction.
constexpr bool sameBlocks(const Grid& grid) {
    for (int r = 1; r <= BoardSize; ++r) {
        for (int c = 1; c <= BoardSize; ++c) {
            if ((gridAt(grid, r, c) == X) != (gridAt(CellNumbers, r, c) == X)) return false;
        }
    }
    return true;
}
static_assert(sameBlocks(AcrossIndexes));
static_assert(sameBlocks(DownIndexes));

constexpr bool acrossWordsMatchGrid() {
    int covered = 0;
    for (std::size_t i = 1; i < AcrossWords.size(); ++i) {
        const AcrossWord& w = AcrossWords[i];
        // The index must equal the subscript because acrossClueNumberOf finds the entry by
        // subscript alone. A single cell is no word, so the last column must lie beyond the first.
        if (w.index != static_cast<int>(i) || w.lastColumn <= w.firstColumn) return false;
        for (int c = w.firstColumn; c <= w.lastColumn; ++c) {
            if (gridAt(AcrossIndexes, w.row, c) != w.index) return false;
            ++covered;
        }
        // A white square right before or after would mean the word is listed too short. Word 1
        // fills columns 3 to 6, so columns 2 and 7 of row 1 must not be white.
        if (whiteSquare(w.row, w.firstColumn - 1) || whiteSquare(w.row, w.lastColumn + 1)) return false;
    }
    // Cells 45 and 81 stand alone in their rows, so the words cover 123 of the 125 cells. A word
    // left out of the list makes the total too small.
    return covered == WhiteCellCount - 2;
}
static_assert(acrossWordsMatchGrid());

constexpr bool downWordsMatchGrid() {
    int covered = 0;
    for (std::size_t i = 1; i < DownWords.size(); ++i) {
        const DownWord& w = DownWords[i];
        if (w.index != static_cast<int>(i) || w.lastRow <= w.firstRow) return false;
        for (int r = w.firstRow; r <= w.lastRow; ++r) {
            if (gridAt(DownIndexes, r, w.column) != w.index) return false;
            ++covered;
        }
        if (whiteSquare(w.firstRow - 1, w.column) || whiteSquare(w.lastRow + 1, w.column)) return false;
    }
    // The two cells outside every down word are 61 and 65, which have blocks above and below.
    return covered == WhiteCellCount - 2;
}
static_assert(downWordsMatchGrid());

}  // namespace

// x depends on the column alone and y on the row alone. Cell 67 lies in row 8, column 1, which
// gives x 21 and y 204.
std::optional<CellPosition> cellOrigin(int cell) {
    const auto square = squareOf(cell);
    if (!square) return std::nullopt;
    return CellPosition{ColumnOriginX[static_cast<std::size_t>(square->column - 1)],
                        RowOriginY[static_cast<std::size_t>(square->row - 1)]};
}

// A result of 0 is not a failure: cell 45 gives 0 because it has no across word, while cells 0 and
// 126 give nullopt.
std::optional<WordIndex> acrossIndexOf(int cell) {
    const auto square = squareOf(cell);
    if (!square) return std::nullopt;
    return gridAt(AcrossIndexes, square->row, square->column);
}

// squareOf leads only to white squares, so the block mark X never comes out. Cell 61 gives 0 and
// cell 45 gives 13.
std::optional<WordIndex> downIndexOf(int cell) {
    const auto square = squareOf(cell);
    if (!square) return std::nullopt;
    return gridAt(DownIndexes, square->row, square->column);
}

std::optional<ClueNumber> acrossClueNumberOf(int index) {
    // Index 0, a cell without an across word, is refused too, so the 0 in entry 0 is never handed
    // out as a clue number. showClueLines then keeps its old number.
    if (index < 1 || index > WordCount) return std::nullopt;
    return AcrossWords[static_cast<std::size_t>(index)].clue;
}

std::optional<ClueNumber> downClueNumberOf(int index) {
    if (index < 1 || index > WordCount) return std::nullopt;
    return DownWords[static_cast<std::size_t>(index)].clue;
}

// False means either a white cell or a square off the board; cellAt is the one that tells whether
// a cell exists.
bool isBlock(int row, int column) {
    return onBoard(row, column) && gridAt(CellNumbers, row, column) == X;
}

std::optional<CellNumber> cellAt(int row, int column) {
    // onBoard is asked separately because isBlock is false off the board, and gridAt would then
    // read outside the grid.
    if (!onBoard(row, column) || isBlock(row, column)) return std::nullopt;
    return gridAt(CellNumbers, row, column);
}

std::optional<BoardSquare> squareOf(int cell) {
    // Also keeps out entry 0, whose row and column of 0 would send the callers' minus one below
    // zero.
    if (cell < 1 || cell > WhiteCellCount) return std::nullopt;
    return CellSquares[static_cast<std::size_t>(cell)];
}

std::optional<ClueNumber> clueNumberAt(int row, int column) {
    // Entry 0 is skipped, as it would match row 0, column 0 and return clue 0.
    for (const AcrossWord& w : std::span(AcrossWords).subspan(1)) {
        if (w.row == row && w.firstColumn == column) return w.clue;
    }
    // Reached when no across word starts on the square, as on row 1, column 4, which gives clue 2.
    // Where both kinds start together they carry the same number, so the order of the two searches
    // does not affect the result.
    for (const DownWord& w : std::span(DownWords).subspan(1)) {
        if (w.firstRow == row && w.column == column) return w.clue;
    }
    return std::nullopt;
}

void resetPuzzleState() {
    // Takes the defaults from the struct. BoardLive becomes 0, so refreshCursorCell sets the
    // origin but leaves the clue lines alone.
    CursorState = CursorRecord{};
    std::fill(CellEntries.begin(), CellEntries.end(), std::string{});
    // The clue tables are left empty, so fillClueTables must run again before the clue lines can
    // show any text.
    std::fill(AcrossClues.begin(), AcrossClues.end(), std::string{});
    std::fill(DownClues.begin(), DownClues.end(), std::string{});
}

}  // namespace quillmark
