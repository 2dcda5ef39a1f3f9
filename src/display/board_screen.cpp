// The board screen: header panel with the small logo, the board with its blocks and clue numbers, the
// rotated caption, the key legend and the two empty clue frames.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "display/board_caption.h"
#include "display/display.h"
#include "game/error_trap.h"
#include "platform/screen.h"

namespace quillmark {

// clang-format off
const std::array<std::string_view, 10> DigitGlyphs = {
    "bu1u4e1r1f1d4g1l1h1bd1br5",              // 0
    "bu5e1d6nl1r1br2",                        // 1
    "bu1e3u1h1l1g1d1bd3d1r3br2",              // 2
    "bu5e1r1f1d1g1nl1f1d1g1l1h1bd1br5",       // 3
    "bu3nr4e3d6nl1r1br2",                     // 4
    "bu6nr3d2r2f1d2g1l1nh1br4",               // 5
    "bu2e1r1f1d1g1l1h1u1u3e1r1bd6br3",        // 6
    "bu6r3d1g3d2br5",                         // 7
    "br1r1e1u1h1nl1e1u1h1l1g1d1f1g1d1f1br4",  // 8
    "bu1f1r1e1u4h1l1g1d1f1r1e1bd4br2",        // 9
};
// clang-format on

namespace {

// clang-format off
constexpr std::string_view HeaderScaleX       = "s8";
constexpr std::string_view HeaderX            = "c4 ta0r3e9f9r3u3h9e9u3l3g9h9l3d3f9g9d3be3 p4,4 bg3br30";
constexpr std::string_view HeaderScaleLetters = "s6";
// clang-format on

struct LogoLetter {
    std::string_view strokes[3];
    float advance;
};

// clang-format off
// This R climbs 8 units on its right side where the title's climbs 6; both are drawn as they are.
constexpr LogoLetter HeaderLetters[] = {
    {{"c4 br4 r4e4f4r4e4u20 l4 d18h8g8u18l4d20f4 be4p4,4br20bd4"}, 48},
    {{"c4 br6r12e2e2e2u12h6l12g6d12f6 bu4br1r10e2e1u10h3l10g3d10f3bu5br5", "br8bf2p4,4"}, 48},
    {{"c4 r3 e3 u6f9r3u3h9r6e3u8h3l15d24 bu14br6r6e2u2h2l6d6bg3 p4,4"}, 36},
    {{"c4 r18 e6 u12 h6l18 d24", "be4 r13e3u10 h3l13d16", "bg2 p4,4"}, 0},
};
// clang-format on

constexpr LogoPoint HeaderLogoStart{80.0f, 360.0f};

struct TextLine {
    int row;
    int column;
    std::string_view text;
};

// clang-format off
constexpr TextLine HeaderLines[] = {
    {2, 45, "  The  QUILLMARK Crossword Puzzle  "},
    {3, 45, "    Puzzle #12      May 1, 1995    "},
};
// clang-format on

struct NumberRow {
    int x;
    int y;
    // The clue numbers of the row, left to right, with the blind moves between them written as they
    // are drawn; each number stands for the glyphs of its digits.
    std::string_view numbers;
};

// clang-format off
constexpr NumberRow NumberRows[] = {
    {62,  25, "1 br20 2 br18 3 br19 4 br42 5 br20 6 br19 7 br18 8"},
    {38,  48, "9 br138 10 br87 11"},
    {14,  72, "12 br158 13 br111 14"},
    {14,  96, "15 br86 16 br39 17 br87 18"},
    {14, 120, "19 br230 20"},
    {14, 144, "21 br62 22 br38 23 br38 24 br37 25"},
    {85, 168, "26"},
    {14, 192, "27 br14 28 br13 29 br62 30 br86 31 br15 32 br14 33 br14 34"},
    {14, 217, "35 br229 36"},
    {14, 241, "37 br85 38 br14 39 br38 40 br13 41 br37 42"},
    {13, 265, "43 br60 44 br84 45 br36 46"},
    {36, 289, "47 br133 48"},
    {60, 313, "49 br110 50"},
};
constexpr std::string_view NumberColour = "c0";

// The columns of a row's blocks, left to right; the unused places stay 0.
struct BlockRow {
    int row;
    int columns[6];
};

constexpr BlockRow BlockRows[] = {
    { 1, {1, 2, 7, 12, 13}},
    { 2, {1, 7, 13}},
    { 3, {7}},
    { 4, {4, 10}},
    { 5, {4, 5, 6, 8, 9, 10}},
    { 6, {5, 9}},
    { 7, {1, 2, 3, 11, 12, 13}},
    { 8, {5, 9}},
    { 9, {4, 5, 6, 8, 9, 10}},
    {10, {4, 10}},
    {11, {7}},
    {12, {1, 7, 13}},
    {13, {1, 2, 7, 12, 13}},
};
// clang-format on

struct ColouredText {
    int colour;
    std::string_view text;
};

// The pieces of a line, printed one after the other; the unused places stay empty.
struct LegendLine {
    int row;
    int column;
    ColouredText pieces[5];
};

// The arrows of code page 437 for left, up, down and right.
constexpr std::string_view Arrows = "\x1B\x18\x19\x1A";
constexpr std::string_view Backslash = "\\";

constexpr int Grey = 7;
constexpr int Yellow = 14;
constexpr int Green = 2;

// clang-format off
constexpr LegendLine LegendLines[] = {
    {23, 45, {{Grey, " Use ArrowKeys "}, {Yellow, Arrows}, {Grey, " To Move Cursor "}}},
    {24, 45, {{Grey, "   Type/Over-type Any Character    "}}},
    {25, 45, {{Grey, "                                   "}}},
    {26, 45, {{Grey, "    "}, {Yellow, "Spacebar"}, {Grey, " To Erase Character    "}}},
    {27, 45, {{Grey, "      "}, {Yellow, Backslash}, {Grey, " or "}, {Yellow, "/"}, {Grey, " To See Solution       "}}},
    {28, 45, {{Grey, "                                   "}}},
    {29, 45, {{Grey, "             "}, {Yellow, "Esc"}, {Grey, " To Quit           "}}},
    // The two clue frames, in code page 437 double-line box characters: the title line, one empty line
    // and the bottom line of each. Their small compartment takes a clue's number, the wide one its text.
    {23,  2, {{Green, " \xC9\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB5" "Across" "\xC6\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB "}}},
    {24,  2, {{Green, " \xBA  \xBA                                 \xBA "}}},
    {25,  2, {{Green, " \xC8\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC "}}},
    {27,  2, {{Green, " \xC9\xCD\xCD\xCB\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB5" "Down" "\xC6\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB "}}},
    {28,  2, {{Green, " \xBA  \xBA                                 \xBA "}}},
    {29,  2, {{Green, " \xC8\xCD\xCD\xCA\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC "}}},
};
// clang-format on

constexpr int Black = 0;
constexpr int Blue = 1;
constexpr int White = 15;

// The whole of a number row as one string: the colour, then each number's digit glyphs back to back,
// the blind moves between numbers kept as written.
std::string numberRowCommands(std::string_view numbers) {
    std::string commands{NumberColour};
    std::size_t i = 0;
    while (i < numbers.size()) {
        if (numbers[i] == ' ') {
            ++i;
            continue;
        }
        const std::size_t end = std::min(numbers.find(' ', i), numbers.size());
        const std::string_view token = numbers.substr(i, end - i);
        if (token[0] >= '0' && token[0] <= '9') {
            for (char digit : token) commands += DigitGlyphs[static_cast<std::size_t>(digit - '0')];
        } else {
            commands += token;
        }
        i = end;
    }
    return commands;
}

void drawHeaderPanel() {
    Screen& s = screen();
    trap(s.setViewport(0, 0, 639, 55, White));
    trap(s.setWindow(0, 0, 639, 479));
    // In the foreground colour: the X's first stroke covers the pixel.
    trap(s.plot(at(20, 460)));
    trap(s.drawCommands(HeaderScaleX));
    trap(s.drawCommands(HeaderX));
    trap(s.drawCommands(HeaderScaleLetters));
    LogoPen = HeaderLogoStart;
    for (const LogoLetter& letter : HeaderLetters) {
        trap(s.plot(at(LogoPen.x, LogoPen.y), White));
        for (std::string_view strokes : letter.strokes) {
            if (!strokes.empty()) trap(s.drawCommands(strokes));
        }
        LogoPen.x += letter.advance;
    }
    trap(s.line(at(80, 380), at(248, 472), Blue, LineKind::Box));
    trap(s.paint(at(98, 400), Blue, Blue));
    s.resetWindow();
    trap(s.line(at(0, 55), at(120, 55), White));
    trap(s.setTextColor(Green));
    for (const TextLine& line : HeaderLines) {
        trap(s.locate(line.row, line.column));
        trap(s.printText(line.text));
    }
    trap(s.setTextColor(Black));
}

void drawBoard() {
    Screen& s = screen();
    trap(s.setViewport(0, 59, 639, 479, Grey));
    trap(s.setWindow(0, 0, 639, 479));
    // The double frame.
    trap(s.plot(at(11, 15)));
    trap(s.line(std::nullopt, at(324, 328), Black, LineKind::Box));
    trap(s.plot(at(12, 16)));
    trap(s.line(std::nullopt, at(323, 327), Black, LineKind::Box));
    for (int x = 35; x <= 299; x += 24) {
        trap(s.plot(at(x, 16)));
        trap(s.line(std::nullopt, at(x, 327)));
    }
    // The last horizontal line lies on the inner frame.
    for (int y = 39; y <= 327; y += 24) {
        trap(s.plot(at(12, y)));
        trap(s.line(std::nullopt, at(323, y)));
    }
    for (const BlockRow& blocks : BlockRows) {
        for (int column : blocks.columns) {
            if (column == 0) break;
            trap(s.paint(at(14 + 24 * (column - 1), 18 + 24 * (blocks.row - 1)), Black, Black));
        }
    }
}

void drawClueNumbers() {
    Screen& s = screen();
    // The pen placements plot in the play area's own grey.
    trap(s.setTextColor(Grey));
    for (const NumberRow& row : NumberRows) {
        trap(s.plot(at(row.x, row.y)));
        trap(s.drawCommands(numberRowCommands(row.numbers)));
    }
}

}  // namespace

void drawBoardScreen() {
    drawHeaderPanel();
    drawBoard();
    drawClueNumbers();
}

void drawCaption() {
    Screen& s = screen();
    // Grey on grey, two units right of the board's outer frame: only the pen is placed.
    trap(s.plot(at(326, 68), Grey));
    std::string commands{"ta-90"};
    commands += captionCommands();
    commands += "ta0";
    trap(s.drawCommands(commands));
}

void drawKeyLegend() {
    Screen& s = screen();
    for (const LegendLine& line : LegendLines) {
        trap(s.locate(line.row, line.column));
        for (const ColouredText& piece : line.pieces) {
            if (piece.text.empty()) break;
            trap(s.setTextColor(piece.colour));
            trap(s.printText(piece.text));
        }
    }
}

}  // namespace quillmark
