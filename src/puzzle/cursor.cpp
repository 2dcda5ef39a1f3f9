// Cursor movement over the white cells and the red bar under the current cell.
#include "game/error_trap.h"
#include "platform/screen.h"
#include "puzzle/puzzle.h"

namespace quillmark {

namespace {

constexpr int BarColour = 4;
constexpr int CellBackground = 7;
constexpr int BarLength = 13;  // units, both end points included

int wrapOnBoard(int index) {
    if (index < 1) return BoardSize;
    if (index > BoardSize) return 1;
    return index;
}

// The next white cell from CursorCell one square at a time in the given direction, wrapping at the
// board's edge and passing over blocks. It never leaves the row or column: every row and column holds
// white cells, and at worst the walk comes back to the cell it started from.
CellNumber nextCell(int rowStep, int columnStep) {
    const auto start = squareOf(CursorState.CursorCell);
    // Only a damaged progress file can put the cursor off the board; the cursor then starts over
    // on cell 1 rather than being stuck where no move can take it.
    if (!start) return 1;
    int row = start->row;
    int column = start->column;
    for (int i = 0; i < BoardSize; ++i) {
        row = wrapOnBoard(row + rowStep);
        column = wrapOnBoard(column + columnStep);
        if (const auto cell = cellAt(row, column)) return *cell;
    }
    return CursorState.CursorCell;
}

void moveTo(CellNumber cell) {
    CursorState.CursorCell = cell;
    refreshCursorCell();
    drawCursorBar();
}

// Each line's left end is plotted first to put the pen there, so that the line can start from the pen.
void drawBarLines(int colour) {
    const CellPosition origin = CursorState.CellOrigin;
    for (int dy = 0; dy <= 1; ++dy) {
        trap(screen().plot(at(origin.x, origin.y + dy), CellBackground));
        trap(screen().line(std::nullopt, at(origin.x + BarLength - 1, origin.y + dy), colour,
                           LineKind::Segment));
    }
}

}  // namespace

void moveRight() {
    moveTo(nextCell(0, 1));
}
void moveLeft() {
    moveTo(nextCell(0, -1));
}
void moveDown() {
    moveTo(nextCell(1, 0));
}
void moveUp() {
    moveTo(nextCell(-1, 0));
}

void refreshCursorCell() {
    const CellNumber cell = CursorState.CursorCell;
    if (const auto origin = cellOrigin(cell)) CursorState.CellOrigin = *origin;
    // While saved letters are redrawn cell by cell only the origin is wanted; the clue lines stay.
    if (CursorState.BoardLive <= 0) return;
    if (const auto across = acrossIndexOf(cell)) CursorState.AcrossIndex = *across;
    if (const auto down = downIndexOf(cell)) CursorState.DownIndex = *down;
    showClueLines();
}

void drawCursorBar() {
    drawBarLines(BarColour);
}
void eraseCursorBar() {
    drawBarLines(CellBackground);
}

}  // namespace quillmark
