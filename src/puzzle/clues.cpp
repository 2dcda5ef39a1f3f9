// The clue texts of the puzzle and the two clue lines printed under the board.
#include <string_view>

#include "game/error_trap.h"
#include "platform/screen.h"
#include "puzzle/puzzle.h"

namespace quillmark {

std::array<std::string, WordCount + 1> AcrossClues;
std::array<std::string, WordCount + 1> DownClues;

namespace {

// clang-format off
constexpr std::array<std::string_view, WordCount + 1> AcrossClueTexts = {
    /* index clue */
    /*  0   - */ "",
    /*  1   1 */ "Covered",
    /*  2   5 */ "Big squeezers",
    /*  3   9 */ "French feminine black",
    /*  4  10 */ "Not full",
    /*  5  12 */ "Scottish city",
    /*  6  13 */ "About 4 of these make a gallon",
    /*  7  15 */ "Not ordinary",
    /*  8  16 */ "To rely upon",
    /*  9  18 */ "Cereal",
    /* 10  19 */ "Italian masculine name",
    /* 11  20 */ "Actress Joanne",
    /* 12  21 */ "Saucy",
    /* 13  23 */ "Grease",
    /* 14  25 */ "Care for",
    /* 15  26 */ "Treasury",
    /* 16  27 */ "Soft drink",
    /* 17  30 */ "Spanish aunt",
    /* 18  31 */ "Skating surface",
    /* 19  35 */ "Thoroughfare (abbr.)",
    /* 20  36 */ "Precedes sequitur",
    /* 21  37 */ "Increase motor speed",
    /* 22  38 */ "You used it to get this VERAV",
    /* 23  42 */ "Bishop's office",
    /* 24  43 */ "Shudder",
    /* 25  45 */ "Calm",
    /* 26  47 */ "Deal with",
    /* 27  48 */ "Not services",
    /* 28  49 */ "Without",
    /* 29  50 */ "Small (suffix)",
};

constexpr std::array<std::string_view, WordCount + 1> DownClueTexts = {
    /* index clue */
    /*  0   - */ "",
    /*  1   1 */ "Large mountain vulture",
    /*  2   2 */ "Cover",
    /*  3   3 */ "Assign",
    /*  4   4 */ "Venison",
    /*  5   5 */ "Units of loudness",
    /*  6   6 */ "Leave out",
    /*  7   7 */ "Inclined",
    /*  8   8 */ "Took long steps",
    /*  9   9 */ "Gentle push",
    /* 10  11 */ "Ache",
    /* 11  12 */ "Prepare",
    /* 12  14 */ "Nail head",
    /* 13  17 */ "United",
    /* 14  22 */ "Air Canada of old",
    /* 15  23 */ "Frequently",
    /* 16  24 */ "Pasture",
    /* 17  25 */ "Kind of computer program",
    /* 18  27 */ "Best if it's behind the horse",
    /* 19  28 */ "Open",
    /* 20  29 */ "Pries",
    /* 21  32 */ "Not outdoors",
    /* 22  33 */ "Christmases",
    /* 23  34 */ "Kind of human joint",
    /* 24  38 */ "Mournful sound",
    /* 25  39 */ "Scraps",
    /* 26  40 */ "Rim",
    /* 27  41 */ "Debatable",
    /* 28  44 */ "Precedes culpa",
    /* 29  46 */ "Bed",
};
// clang-format on

// Where a clue line goes and what it shows. Both lines share one layout: the number between the
// frame's bars in columns 3 and 6, the text in the wide compartment from column 8 to column 39.
struct ClueLine {
    int row;
    int colour;
    WordIndex index;
    ClueNumber number;
    const std::array<std::string, WordCount + 1>& texts;
};

constexpr int NumberColumn = 4;
constexpr int TextColumn = 8;
constexpr int TextFieldWidth = 32;
constexpr std::string_view BlankNumber = "  ";
constexpr std::string_view BlankText = "                                ";
static_assert(BlankText.size() == TextFieldWidth);

// Every text fits its field, so nothing is ever printed on the frame's right bar or beyond it.
constexpr bool textsFitField(const std::array<std::string_view, WordCount + 1>& texts) {
    for (std::string_view text : texts) {
        if (text.size() > TextFieldWidth) return false;
    }
    return true;
}
static_assert(textsFitField(AcrossClueTexts) && textsFitField(DownClueTexts));

void showClueLine(const ClueLine& line) {
    Screen& s = screen();
    trap(s.setTextColor(line.colour));
    // Both fields are blanked first, so a shorter text leaves nothing of a longer one behind.
    trap(s.locate(line.row, NumberColumn));
    trap(s.printText(BlankNumber));
    trap(s.locate(line.row, TextColumn));
    trap(s.printText(BlankText));
    // A cell in no word this way shows an empty line. An index beyond the table, which no lookup
    // gives, is shown the same way rather than read past the end.
    if (line.index < 1 || line.index > WordCount) return;
    trap(s.locate(line.row, NumberColumn));
    trap(s.printNumberField(line.number));
    trap(s.locate(line.row, TextColumn));
    trap(s.printText(line.texts[static_cast<std::size_t>(line.index)]));
}

}  // namespace

void fillClueTables() {
    for (int i = 1; i <= WordCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        AcrossClues[at] = AcrossClueTexts[at];
        DownClues[at] = DownClueTexts[at];
    }
}

void showAcrossClue() {
    showClueLine({24, 14, CursorState.AcrossIndex, CursorState.AcrossClueNumber, AcrossClues});
}

void showDownClue() {
    showClueLine({28, 15, CursorState.DownIndex, CursorState.DownClueNumber, DownClues});
}

// Each clue number is looked up just before its own line; a cell in no word keeps the old number.
void showClueLines() {
    if (const auto number = acrossClueNumberOf(CursorState.AcrossIndex))
        CursorState.AcrossClueNumber = *number;
    showAcrossClue();
    if (const auto number = downClueNumberOf(CursorState.DownIndex)) CursorState.DownClueNumber = *number;
    showDownClue();
}

}  // namespace quillmark
