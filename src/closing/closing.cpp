// The closing page in the text mode, the restore of the lock keys and the end of the run.
#include "closing/closing.h"

#include <string>

#include "game/error_trap.h"
#include "game/game.h"
#include "platform/screen.h"

namespace quillmark {

// clang-format off
constexpr std::array<ClosingLine, 13> ClosingLines{{
    { 4, 25, 12, 1, "      The QUILLMARK Crossword     "},
    { 5, 25, 12, 1, "       Published Every Monday     "},
    { 6, 25, 12, 1, "                by                "},
    { 7, 25, 12, 1, "   The QUILLMARK Crossword Team   "},
    { 8, 25, 12, 1, "  1 Example Street, Example Town  "},
    { 9, 25, 12, 1, "          Postcode 00000          "},
    {10, 25, 12, 1, "         Example Country          "},
    {11, 25, 12, 1, "      crossword@example.org       "},
    {15, 13, 14, 1, " ATTENTION AUTHORS: Publish Your Manuscript Electronically "},
    {16, 28, 14, 1, " Inquire From Above Address "},
    {18, 17, 15, 1, "    OUR NEW Crossnumber Puzzle Is Now Available    "},
    {19, 17, 15, 1, "                Download VELMO3.ZIP                "},
    {21, 13, 14, 1, "     To Advertise In This Crossword, Contact The Above     "},
}};
// clang-format on

namespace {

constexpr bool publicationLinesFitTheBox() {
    for (int i = 0; i < 8; ++i) {
        if (ClosingLines[static_cast<std::size_t>(i)].text.size() != 34) return false;
    }
    return true;
}

const char Shade = '\xB2';

// Flips, not sets: a player who pressed the lock key during play gets that press undone as well.
void restoreLockKeys() {
    Screen& s = screen();
    if (NumLockChanged == 1)
        s.writeKeyboardFlags(static_cast<std::uint8_t>(s.readKeyboardFlags() ^ NumLockBit));
    if (CapsLockChanged == 1) {
        s.writeKeyboardFlags(static_cast<std::uint8_t>(s.readKeyboardFlags() ^ CapsLockBit));
    }
}

std::string frameRow(char left, char fill, char right) {
    return std::string(" ") + left + std::string(38, fill) + right + " ";
}

}  // namespace

void showClosingScreen() {
    static_assert(publicationLinesFitTheBox(), "the publication lines are 34 columns wide");
    Screen& s = screen();
    CurrentPhase = RunPhase::Closing;
    restoreLockKeys();
    trap(s.setMode(TextMode));

    // Row 25 stays blank; the 80th shade of row 24 leaves the cursor at column 81 and scrolls nothing.
    trap(s.setTextColor(2, 4));
    const std::string shadeRow(80, Shade);
    for (int row = 1; row <= 24; ++row) {
        trap(s.locate(row, 1));
        trap(s.printText(shadeRow));
    }

    trap(s.setTextColor(7, 4));
    trap(s.locate(3, 21));
    trap(s.printText(frameRow('\xC9', '\xCD', '\xBB'), true));
    for (int row = 4; row <= 11; ++row) {
        trap(s.locate(row, 21));
        trap(s.printText(frameRow('\xBA', ' ', '\xBA'), true));
    }
    trap(s.locate(12, 21));
    trap(s.printText(frameRow('\xC8', '\xCD', '\xBC'), true));

    for (const ClosingLine& line : ClosingLines) {
        trap(s.setTextColor(line.foreground, line.background));
        trap(s.locate(line.row, line.column));
        trap(s.printText(line.text, true));
    }

    trap(s.locate(24, 1));
    s.endProgram(0);
}

}  // namespace quillmark
