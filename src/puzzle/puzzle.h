// The puzzle model: constant board tables, the cursor record, the letters in the cells, the clue texts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quillmark {

using CellNumber = std::int16_t;  // 1..125, row by row
using WordIndex = std::int16_t;   // an across or down word 1..29, 0 for a cell in no such word
using ClueNumber = std::int16_t;  // 1..50

inline constexpr int WhiteCellCount = 125;
inline constexpr int WordCount = 29;
inline constexpr int BoardSize = 13;  // rows and columns, both counted from 1

struct CellPosition {
    std::int16_t x = 0;
    std::int16_t y = 0;
    friend bool operator==(const CellPosition&, const CellPosition&) = default;
};

struct CursorRecord {
    CellNumber CursorCell = 1;
    CellPosition CellOrigin{69, 35};
    WordIndex AcrossIndex = 1;
    WordIndex DownIndex = 1;
    ClueNumber AcrossClueNumber = 0;
    ClueNumber DownClueNumber = 0;
    std::int16_t BoardLive = 0;
};

// The one cursor of the run.
extern CursorRecord CursorState;
// Indexed by CellNumber 1..125; each "" or the one character shown in the cell. Entry 0 stays empty.
extern std::array<std::string, WhiteCellCount + 1> CellEntries;
// Indexed 1..29; entry 0 stays empty. Filled by fillClueTables.
extern std::array<std::string, WordCount + 1> AcrossClues;
extern std::array<std::string, WordCount + 1> DownClues;

// Lookups into the constant tables. An argument outside its table has no result.
std::optional<CellPosition> cellOrigin(int cell);
std::optional<WordIndex> acrossIndexOf(int cell);
std::optional<WordIndex> downIndexOf(int cell);
std::optional<ClueNumber> acrossClueNumberOf(int index);
std::optional<ClueNumber> downClueNumberOf(int index);

// Squares of the board map, row and column 1..13 from the top left.
struct BoardSquare {
    int row = 0;
    int column = 0;
    friend bool operator==(const BoardSquare&, const BoardSquare&) = default;
};
// True for the 44 black squares; false for white cells and for squares off the board.
bool isBlock(int row, int column);
// The white cell at a square; no result for a block or a square off the board.
std::optional<CellNumber> cellAt(int row, int column);
// Where a white cell lies; no result outside 1..125.
std::optional<BoardSquare> squareOf(int cell);
// The clue number in the corner of a square, for the 50 cells that begin a word; no result elsewhere.
std::optional<ClueNumber> clueNumberAt(int row, int column);

// Cursor movement and the bar under the current cell.
void moveRight();
void moveLeft();
void moveDown();
void moveUp();
void refreshCursorCell();
void drawCursorBar();
void eraseCursorBar();

// Clue tables and the two clue lines.
void fillClueTables();
void showAcrossClue();
void showDownClue();
void showClueLines();

// Back to the state at program start (empty tables, cursor record at its start values); for tests and a new
// run.
void resetPuzzleState();

}  // namespace quillmark
