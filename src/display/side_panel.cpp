// The side panel right of the board: the advert, the solution view and the save and continue prompts.
#include <array>
#include <optional>
#include <string_view>

#include "display/display.h"
#include "game/error_trap.h"
#include "platform/screen.h"

namespace quillmark {

namespace {

constexpr int Green = 2;
constexpr int Red = 4;
constexpr int LightGrey = 7;
constexpr int Yellow = 14;

// The solved board, one string a board row, written from text row 6 at column 52.
// clang-format off
constexpr std::array<std::string_view, 14> SolutionRows = {
    "",                                                         // entry 0 stays empty
    " \xDB\xDB\xDB C L A D \xDB B O A S \xDB\xDB\xDB ",         // row 1,  text row 6
    " \xDB N O I R E \xDB E M P T Y \xDB ",                     // row 2,  text row 7
    " D U N D E E \xDB L I T R E S ",                           // row 3,  text row 8
    " O D D \xDB T R U S T \xDB O A T ",                        // row 4,  text row 9
    " U G O \xDB \xDB \xDB N \xDB \xDB \xDB D R U ",            // row 5,  text row 10
    " P E R T \xDB O I L \xDB T E N D ",                        // row 6,  text row 11
    " \xDB \xDB \xDB C O F F E R S \xDB \xDB \xDB ",            // row 7,  text row 12
    " C O L A \xDB T I A \xDB R I N K ",                        // row 8,  text row 13
    " A V E \xDB \xDB \xDB E \xDB \xDB \xDB N O N ",            // row 9,  text row 14
    " R E V \xDB M O D E M \xDB S E E ",                        // row 10, text row 15
    " T R E M O R \xDB D O C I L E ",                           // row 11, text row 16
    " \xDB T R E A T \xDB G O O D S \xDB ",                     // row 12, text row 17
    " \xDB\xDB\xDB S A N S \xDB E T T E \xDB\xDB\xDB ",         // row 13, text row 18
};

struct TextLine {
    int row;
    std::string_view text;
};

// The advert's lines at column 47, over the black of their own spaces.
constexpr std::array<TextLine, 12> AdvertLines = {{
    { 8, "                             "},
    { 9, "         This  Year          "},
    {10, "                             "},
    {11, "            Make             "},
    {12, "             It              "},
    {13, "                             "},
    {14, "         C A N A D A         "},
    {15, "                             "},
    {16, "            Land             "},
    {17, "             of              "},
    {18, "    O P P O R T U N I T Y    "},
    {19, "                             "},
}};

enum class FillKind { Shape, Box };

// The grey drawings over the solution's blocks: a shape is a pen start and a closed outline filled
// from inside; a box is a filled box over two corners.
struct BlockFill {
    FillKind kind;
    int x1, y1, x2, y2;
    std::string_view commands;
};

constexpr std::array<BlockFill, 12> BlockFills = {{
    {FillKind::Shape, 412,  24,   0,   0, "ta0c7 r31 d15 l16 d15 l15 u30 bf4 p7,7"},
    {FillKind::Box,   508,  24, 523,  76, ""},
    {FillKind::Shape, 619,  24,   0,   0, "c7 l31 d15 r16 d15 r15 u30 bg4 p7,7"},
    {FillKind::Shape, 460,  77,   0,   0, "c7 d31 r17 d16 r15 u16 r15 u16 l31 u15 l15 bf4 p7,7"},
    {FillKind::Shape, 570,  77,   0,   0, "c7 d31 l16 d16 l13 u16 l17 u16 r32 u15 r14 bg4 p7,7"},
    {FillKind::Box,   412, 133, 458, 149, ""},
    {FillKind::Box,   572, 133, 618, 149, ""},
    {FillKind::Shape, 460, 170,   0,   0, "c7 d30 r15 u16 r31 u15 l16 u15 l14 d15 l16 bf4 p7,7"},
    {FillKind::Shape, 570, 170,   0,   0, "c7 d30 l15 u16 l31 u15 r16 u15 r14 d15 r16 bg4 p7,7"},
    {FillKind::Shape, 412, 260,   0,   0, "c7 r31 u16 l16 u15 l15 d30 be4 p7,7"},
    {FillKind::Box,   508, 206, 523, 260, ""},
    {FillKind::Shape, 619, 260,   0,   0, "c7 l31 u16 r16 u15 r15 d30 bh4 p7,7"},
}};

// The solution grid's horizontal lines, one between each two text rows of the solution.
constexpr std::array<int, 12> GridRowLines = {41, 59, 78, 96, 114, 132, 150, 169, 187, 205, 224, 242};

// A piece of prompt text: the colour is chosen first when given; a piece on a new row locates it first.
struct PromptPiece {
    int row;
    std::optional<int> colour;
    std::string_view text;
    bool lineEnd;
};

constexpr std::nullopt_t Current = std::nullopt;

constexpr std::array<PromptPiece, 6> SavePrompt = {{
    {11, Current, "         ", true},
    {12, Yellow,  " Want To ", true},
    {13, Current, "  Save?  ", true},
    {14, Current, "         ", true},
    {15, Current, "   Y/N   ", true},
    {16, Current, "         ", true},
}};

constexpr std::array<PromptPiece, 12> ContinuePrompt = {{
    {11, Current, "           ", true},
    {12, Yellow,  "  Want To  ", true},
    {13, Red,     "  C",         false},
    {13, Yellow,  "ontinue ",    true},
    {14, Current, "     OR    ", true},
    {15, Red,     "    R",       false},
    {15, Yellow,  "enew  ",      true},
    {16, Current, "           ", true},
    {17, Red,     "    C",       false},
    {17, Yellow,  "/",           false},
    {17, Red,     "R    ",       true},
    {18, Yellow,  "           ", true},
}};
// clang-format on

constexpr int AdvertPatternColumn = 46;
constexpr int AdvertLineColumn = 47;
constexpr int SolutionColumn = 52;
constexpr int PromptColumn = 54;

constexpr bool allLengths(const auto& table, std::size_t length) {
    for (const auto& entry : table)
        if (entry.text.size() != length) return false;
    return true;
}
static_assert(allLengths(AdvertLines, 29));
static_assert([] {
    for (std::size_t k = 1; k < SolutionRows.size(); ++k)
        if (SolutionRows[k].size() != 27) return false;
    return true;
}());

// Every display starts from a solid green panel, so nothing of the one before survives.
void fillPanel() {
    trap(screen().line(at(352, 15), at(630, 328), Green, LineKind::FilledBox));
}

template <std::size_t N>
void writePrompt(const std::array<PromptPiece, N>& pieces) {
    int row = 0;
    for (const auto& piece : pieces) {
        if (piece.colour) trap(screen().setTextColor(*piece.colour));
        if (piece.row != row) trap(screen().locate(piece.row, PromptColumn));
        row = piece.row;
        trap(screen().printText(piece.text, piece.lineEnd));
    }
}

void drawSolutionGrid() {
    Screen& s = screen();
    trap(s.line(at(410, 22), at(621, 262), Red, LineKind::Box));
    trap(s.line(at(411, 23), at(620, 261), Red, LineKind::Box));
    trap(s.line(at(410, 21), at(621, 21), Red));
    for (int x = 427; x <= 603; x += 16) trap(s.line(at(x, 23), at(x, 261), Red));
    for (int y : GridRowLines) trap(s.line(at(411, y), at(620, y), Red));
}

void drawBlockFills() {
    Screen& s = screen();
    for (const auto& fill : BlockFills) {
        if (fill.kind == FillKind::Shape) {
            trap(s.plot(at(fill.x1, fill.y1), LightGrey));
            trap(s.drawCommands(fill.commands));
        } else {
            trap(s.line(at(fill.x1, fill.y1), at(fill.x2, fill.y2), LightGrey, LineKind::FilledBox));
        }
    }
}

}  // namespace

void showAdvert() {
    Screen& s = screen();
    fillPanel();
    trap(s.setTextColor(Green));
    const std::string pattern(32, '\xB2');
    for (int row = 6; row <= 21; ++row) {
        trap(s.locate(row, AdvertPatternColumn));
        trap(s.printText(pattern));
    }
    trap(s.setTextColor(Yellow));
    for (const auto& line : AdvertLines) {
        trap(s.locate(line.row, AdvertLineColumn));
        trap(s.printText(line.text, true));
    }
    // No colour given: the pixel takes the text colour, and the pen stays on it.
    trap(s.plot(at(500, 10)));
}

void showSolution() {
    Screen& s = screen();
    fillPanel();
    // No colour is chosen here: the rows come out in whatever text colour was set last.
    for (int k = 1; k <= 13; ++k) {
        trap(s.locate(k + 5, SolutionColumn));
        trap(s.printText(SolutionRows[k], true));
    }
    drawSolutionGrid();
    drawBlockFills();
    trap(s.setTextColor(Red));
    trap(s.locate(20, 56));
    trap(s.printText(" Press Any Key.... ", true));
    // The key only closes the view; it is not passed on to the key loop.
    const std::string key = s.waitKey();
    if (key.empty()) return;  // input has closed: no key will ever come
    showAdvert();
    trap(s.setTextColor(Yellow));
}

void showSavePrompt() {
    fillPanel();
    writePrompt(SavePrompt);
}

void showContinuePrompt() {
    fillPanel();
    writePrompt(ContinuePrompt);
}

}  // namespace quillmark
