// The progress file "kribo12.sav": the saved letters and cursor read back at start, Continue or Renew,
// and the save question at the end.
#include <string_view>

#include "closing/closing.h"
#include "display/display.h"
#include "game/error_trap.h"
#include "persist/persist.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "puzzle/puzzle.h"

namespace quillmark {

std::int16_t SavedCursorCell = 0;
std::int16_t ProgressFound = 0;
std::int16_t CursorRestored = 0;
std::string SaveFailureReason;

namespace {

constexpr std::string_view ProgressFileName = "kribo12.sav";
constexpr char EmptyCellMarker = '\xFF';
constexpr int CellBackground = 7;
constexpr int GridColour = 0;

// The text of line 1 as read: never more than one byte per cell is kept.
std::string LineBuffer;

std::string upperCase(std::string key) {
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

// Waits for one of two answers, either case; every other key is ignored. "" when input closed first.
std::string awaitAnswer(std::string_view first, std::string_view second) {
    for (;;) {
        const std::string key = upperCase(screen().waitKey());
        if (key == first || key == second) return key;
        if (key.empty() && screen().inputClosed()) return "";
    }
}

// The cell the cursor goes back to. A damaged line 2 (missing, or no cell number) gives cell 1, so the
// cursor never stands outside the board.
CellNumber resumeCell() {
    if (SavedCursorCell >= 1 && SavedCursorCell <= WhiteCellCount) return SavedCursorCell;
    return 1;
}

// A failed step of the save says why, once: the first failure is the one the player needs to hear of.
bool saveStep(Failure result) {
    if (result != Failure::None && SaveFailureReason.empty()) SaveFailureReason = lastFileErrorText();
    return trap(result);
}

}  // namespace

void loadProgress() {
    // A missing file or a rejected name (52, 53, 64) is the normal first run. Any other refused open (a
    // directory, a device, a file we may not read) leaves nothing to resume from either.
    if (!trap(openForReading(ProgressFileName))) return;
    // An empty file holds no saved game: without line 1 every cell would count as progress.
    if (!trap(readLine(LineBuffer, WhiteCellCount))) {
        trap(closeFile());
        return;
    }
    trap(readNumber(SavedCursorCell));
    trap(closeFile());

    CursorRestored = 1;
    CursorState.BoardLive = 0;
    for (int i = 1; i <= WhiteCellCount; ++i) {
        std::string c;
        if (static_cast<std::size_t>(i) <= LineBuffer.size())
            c = LineBuffer.substr(static_cast<std::size_t>(i) - 1, 1);
        // Past the end of a short line the text is empty, which is not the marker: it counts as progress.
        if (c != std::string_view(&EmptyCellMarker, 1)) ProgressFound = 1;
        if (c == std::string_view(&EmptyCellMarker, 1)) c.clear();
        CursorState.CursorCell = static_cast<CellNumber>(i);
        refreshCursorCell();
        CellEntries[static_cast<std::size_t>(i)] = c;
        drawLetter();
    }

    if (ProgressFound == 1) {
        CursorRestored = 1;
        CursorState.CursorCell = resumeCell();
        CursorState.BoardLive = 1;
        refreshCursorCell();
        drawCursorBar();
        askContinue();
        if (screen().inputClosed()) return;
        showAdvert();
    } else {
        CursorRestored = 0;
    }
}

void askContinue() {
    showContinuePrompt();
    const std::string answer = awaitAnswer("C", "R");
    if (answer.empty()) return;

    if (answer == "R") {
        CursorState.BoardLive = 0;
        for (int i = 1; i <= WhiteCellCount; ++i) {
            CellEntries[static_cast<std::size_t>(i)].clear();
            CursorState.CursorCell = static_cast<CellNumber>(i);
            refreshCursorCell();
            // One pixel left of the letter pen point; the grey fill stops at the grid and the clue
            // numbers, so only the letter goes.
            const double x = CursorState.CellOrigin.x;
            const double y = CursorState.CellOrigin.y - 2;
            trap(screen().plot(at(x, y), CellBackground));
            trap(screen().paint(at(x, y), CellBackground, GridColour));
        }
        CursorState.CursorCell = resumeCell();
        CursorState.BoardLive = 1;
        refreshCursorCell();
        eraseCursorBar();
        CursorRestored = 0;
        return;
    }

    CursorState.CursorCell = resumeCell();
    CursorState.BoardLive = 1;
    refreshCursorCell();
    drawCursorBar();
    CursorRestored = 1;
}

void askSave() {
    showSavePrompt();
    const std::string answer = awaitAnswer("Y", "N");
    // Input closed at the question: the run stops here, with the question on the display.
    if (answer.empty()) return;
    if (answer == "Y") saveProgress();
    showClosingScreen();
}

void saveProgress() {
    SaveFailureReason.clear();
    std::string line;
    for (int i = 1; i <= WhiteCellCount; ++i) {
        const std::string& entry = CellEntries[static_cast<std::size_t>(i)];
        if (entry.empty()) {
            line += EmptyCellMarker;
        } else {
            line += entry;
        }
    }
    // The new game goes to a file beside the old one and takes its name only once it is whole on the
    // disk, so a save that fails at any step leaves the previous game as it was.
    saveStep(openForReplacing(ProgressFileName));
    saveStep(writeLine(line));
    saveStep(writeNumber(CursorState.CursorCell));
    saveStep(closeFile());
}

void resetPersistState() {
    SavedCursorCell = 0;
    ProgressFound = 0;
    CursorRestored = 0;
    SaveFailureReason.clear();
    LineBuffer.clear();
    // The progress file is the program's only file.
    resetFileState();
}

}  // namespace quillmark
