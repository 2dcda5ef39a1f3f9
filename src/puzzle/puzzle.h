// The puzzle model: constant board tables, the cursor record, the letters in the cells, the clue texts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace quillmark {

using CellNumber = std::int16_t;    // 1..125, row by row
using WordIndex = std::int16_t;     // an across or down word 1..29, 0 for a cell in no such word
using ClueNumber = std::int16_t;    // 1..50

inline constexpr int WhiteCellCount = 125;
inline constexpr int WordCount = 29;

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

// Back to the state at program start (empty tables, cursor record at its start values); for tests and a new run.
void resetPuzzleState();

}  // namespace quillmark
