// The run: title, lock keys, board set-up, resume, key loop, save question, closing page.
#include "game/game.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "closing/closing.h"
#include "display/display.h"
#include "game/error_trap.h"
#include "persist/persist.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "puzzle/puzzle.h"

namespace quillmark {

std::int16_t NumLockChanged = 0;
std::int16_t CapsLockChanged = 0;
RunPhase CurrentPhase = RunPhase::Title;

namespace {

const std::string EscKey(1, '\x1B');
const std::string TitlePrompt = "Press Any Key...";

// The four arrows as the keyboard delivers them: character 0, then the scan code.
struct ArrowKey {
    std::string key;
    void (*move)();
};

// The blink paces itself on the host clock. A host may end a wait early (a window does when a key
// or a close arrives), so the rest is waited for again; a closed input ends the wait at once.
void waitCounts(int counts) {
    Host& host = screen().host();
    screen().present();
    const auto end = host.now() + titleWait(counts);
    for (auto now = host.now(); now < end && !host.inputClosed(); now = host.now()) {
        host.sleepFor(end - now);
    }
}

std::string upperCase(std::string key) {
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

// Num Lock off and Caps Lock on for play; the byte is read afresh before each change and every
// other bit is written back as read, so Shift, Ctrl, Alt, Scroll Lock and Insert are never touched.
void switchLockKeys() {
    Screen& s = screen();
    if ((s.readKeyboardFlags() & NumLockBit) != 0) {
        NumLockChanged = 1;
        s.writeKeyboardFlags(static_cast<std::uint8_t>(s.readKeyboardFlags() & ~NumLockBit));
    }
    if ((s.readKeyboardFlags() & CapsLockBit) == 0) {
        CapsLockChanged = 1;
        s.writeKeyboardFlags(static_cast<std::uint8_t>(s.readKeyboardFlags() | CapsLockBit));
    }
}

// Once the host can never deliver a key again the run stops where it is, display unchanged.
bool inputClosed() {
    return screen().inputClosed();
}

// The key loop: returns true on Esc, false when input closed.
bool runKeyLoop(const std::array<ArrowKey, 4>& arrows) {
    Screen& s = screen();
    for (;;) {
        const std::string k = upperCase(s.pollKey());
        if (k.empty()) {
            if (inputClosed()) return false;
            continue;
        }
        if (k == "/" || k == "\\") {
            CurrentPhase = RunPhase::Solution;
            showSolution();
            if (inputClosed()) return false;
            CurrentPhase = RunPhase::Play;
            continue;
        }
        const auto arrow =
            std::find_if(arrows.begin(), arrows.end(), [&](const ArrowKey& a) { return a.key == k; });
        if (arrow != arrows.end()) {
            eraseCursorBar();
            arrow->move();
        } else if (k == EscKey) {
            return true;
        } else if (k == " ") {
            clearEntry();
        } else if (k >= "A" && k <= "Z") {
            // A key is one character or character 0 and a scan code, so only "A".."Z" pass here.
            enterLetter(k);
        }
    }
}

// After the closing page: a save that failed is said once, on standard error; the page stays.
void reportSaveFailure() {
    if (!SaveFailureReason.empty()) {
        std::fprintf(stderr, "quillmark: could not save the game: %s\n", SaveFailureReason.c_str());
    }
}

}  // namespace

std::string_view runPhaseName(RunPhase phase) {
    switch (phase) {
        case RunPhase::Title:
            return "title";
        case RunPhase::SetUp:
            return "setup";
        case RunPhase::Continue:
            return "continue";
        case RunPhase::Play:
            return "play";
        case RunPhase::Solution:
            return "solution";
        case RunPhase::Save:
            return "save";
        case RunPhase::Closing:
            return "closing";
    }
    return "title";
}

std::string awaitTitleKey() {
    Screen& s = screen();
    for (;;) {
        // The keyboard is looked at once per cycle, at its start; the cycle then runs to its end, so
        // the prompt shows once more after a key and is always hidden when the board begins.
        const std::string k = s.pollKey();
        if (k.empty() && s.inputClosed()) return "";
        trap(s.locate(30, 50));
        trap(s.setTextColor(14));
        trap(s.printText(TitlePrompt));  // no line end: one on row 30 would scroll the display
        waitCounts(TitleShownCounts);
        trap(s.locate(30, 50));
        trap(s.setTextColor(0));
        trap(s.printText(TitlePrompt));
        waitCounts(TitleHiddenCounts);
        if (!k.empty()) return k;
    }
}

int runGame() {
    Screen& s = screen();
    CurrentPhase = RunPhase::Title;

    trap(s.setMode(GraphicsMode));
    showTitleScreen();
    const std::string titleKey = awaitTitleKey();
    if (titleKey.empty()) return 0;
    trap(s.setTextColor(15));
    if (titleKey == EscKey) {
        // Straight out: no lock key touched, no board, the progress file neither read nor written.
        showClosingScreen();
        return 0;
    }

    CurrentPhase = RunPhase::SetUp;
    trap(s.clearViewport(graphicsOnly));
    switchLockKeys();
    trap(s.resetViewport());
    trap(s.clearViewport());

    LetterGlyphs.fill("");
    CellEntries.fill("");
    AcrossClues.fill("");
    DownClues.fill("");
    fillClueTables();
    trap(s.setTextColor(14));
    fillLetterGlyphs();
    drawBoardScreen();
    drawCaption();
    showAdvert();
    CursorState.CellOrigin = {69, 35};
    CursorState.CursorCell = 1;
    // clang-format off
    const std::array<ArrowKey, 4> arrows{{
        {std::string{'\0', '\x48'}, moveUp},     // 72
        {std::string{'\0', '\x50'}, moveDown},   // 80
        {std::string{'\0', '\x4D'}, moveRight},  // 77
        {std::string{'\0', '\x4B'}, moveLeft},   // 75
    }};
    // clang-format on
    drawKeyLegend();
    CursorState.AcrossIndex = 1;
    CursorState.DownIndex = 1;
    if (const auto n = downClueNumberOf(1)) CursorState.DownClueNumber = *n;
    showDownClue();
    if (const auto n = acrossClueNumberOf(1)) CursorState.AcrossClueNumber = *n;
    showAcrossClue();

    installErrorTrap();
    CurrentPhase = RunPhase::Continue;
    loadProgress();
    if (inputClosed()) return 0;
    if (CursorRestored == 0) {
        CursorState.CursorCell = 1;
        CursorState.BoardLive = 1;
        refreshCursorCell();
        drawCursorBar();
    }

    CurrentPhase = RunPhase::Play;
    if (!runKeyLoop(arrows)) return 0;

    CurrentPhase = RunPhase::Save;
    askSave();
    if (!s.programEnded()) return 0;  // input closed at the save question
    reportSaveFailure();
    return 0;
}

void resetRunState() {
    resetPuzzleState();
    resetDisplayState();
    resetPersistState();
    resetErrorTrap();
    resetFileState();  // a half-written save of an earlier run is dropped, never finished
    NumLockChanged = 0;
    CapsLockChanged = 0;
    CurrentPhase = RunPhase::Title;
}

}  // namespace quillmark
