// The title screen: frames and band, the outline logo, the puzzle's lines, the flag panel, leaf and emblem.
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "display/display.h"
#include "display/title_emblem.h"
#include "game/error_trap.h"
#include "platform/screen.h"

namespace quillmark {

LogoPoint LogoPen;

namespace {

// clang-format off
constexpr std::string_view OuterFrame = "c15 r623 f8 d443 g8 l623 h8 u443 e8";
constexpr std::string_view InnerFrame = "bd12 br8 r608 f4 d427 g4 l608 h4 u427 e4";
// Carries the pen off the outer frame into the band; the colour it names is never drawn with.
constexpr std::string_view IntoBand   = "br4 c3";

constexpr std::string_view LogoScaleX       = "s20";
constexpr std::string_view LogoX            = "c4 ta0r3e9f9r3u3h9e9u3l3g9h9l3d3f9g9d3be3 p4,4 bg3br30";
constexpr std::string_view LogoScaleLetters = "s12";
// clang-format on

struct LogoLetter {
    std::string_view strokes[3];
    float advance;
};

// clang-format off
constexpr LogoLetter TitleLetters[] = {
    {{"c4 br4 r4e4f4r4e4u20 l4 d18h8g8u18l4d20f4 be4 p4,4 br20bd4"}, 84},
    {{"c4 br6r12e2e2e2u12h6l12g6d12f6 bu4br1r10e2e1u10h3l10g3d10f3bu5br5", "br8bf2 p4,4"}, 84},
    {{"c4 r3e3u6f9r3u3h9r6e3u6h3l15d24 bu15br6r6e2u2h2l6d6bg3 p4,4"}, 66},
    {{"c4 r18 e6 u12 h6l18 d24", "be4 r13e3u10 h3l13d16", "bg2 p4,4"}, 0},
};
// clang-format on

constexpr LogoPoint TitleLogoStart{170.0f, 120.0f};

struct TextLine {
    int row;
    int column;
    std::string_view text;
};

// clang-format off
constexpr TextLine PuzzleLines[] = {
    {3,  5, "PUZZLE #12"},
    {3, 60, "      May 1, 1995"},
};
constexpr TextLine ProductLine   = {12, 36, "QUILLMARK Crossword"};
constexpr TextLine CopyrightLine = {13, 29, "(c) 1995 QUILLMARK Crossword team"};
// clang-format on

struct LeafPoint {
    double x;
    double y;
};

// clang-format off
// The leaf's outline from its tip, point by point round to the tip again.
constexpr LeafPoint LeafOutline[] = {
    {23,     0}, {24.5,   7}, {29,     3}, {26,    13}, {30,     8}, {29,    12}, {35,     9},
    {32,    15}, {35,    15}, {29,    20}, {32,    23}, {23.25, 21}, {23.25, 31}, {22.25, 31},
    {22.25, 21}, {14,    23}, {17,    21}, {10,    15}, {13,    15}, {10,     9}, {16,    12},
    {15,     8}, {20,    13}, {17,     3}, {21.5,   7}, {23,     0},
};
constexpr LeafPoint LeafSeed = {23, 18};

constexpr std::string_view EmblemTurn      = "ta8s8";
constexpr std::string_view EmblemTile      = "c15 r50 d62 l50 u62 bf1 r48 d60 l48 u60 bf1 p2,15";
constexpr std::string_view EmblemInnerTile = "bf2 c15 r42 d54 l42 u54 bf1 r40 d52 l40 u52 bf4 br5";
constexpr std::string_view EmblemPageEdge  = "c15 f2 r50 u62 nh2f2 d62 nh4 l50 h2 bu12br5";
constexpr std::string_view EmblemNameScale = "s4";
// clang-format on

constexpr int Black = 0;
constexpr int Blue = 1;
constexpr int Red = 4;
constexpr int White = 15;

void drawFramesAndBand() {
    Screen& s = screen();
    trap(s.setViewport(0, 0, 639, 479));
    trap(s.plot(at(8, 0), Black));
    trap(s.drawCommands(OuterFrame));
    trap(s.drawCommands(InnerFrame));
    trap(s.plot(at(16, 4), Blue));
    trap(s.drawCommands(IntoBand));
    trap(s.paint(stepBy(0, 0), Blue, White));
}

void drawLogo() {
    Screen& s = screen();
    trap(s.setViewport(30, 40, 622, 399));
    trap(s.clearViewport(graphicsOnly));
    // The pen's pixel is covered at once by the X's first stroke.
    trap(s.plot(at(40, 168)));
    trap(s.drawCommands(LogoScaleX));
    trap(s.drawCommands(LogoX));
    trap(s.drawCommands(LogoScaleLetters));
    LogoPen = TitleLogoStart;
    for (const LogoLetter& letter : TitleLetters) {
        // Black on black: the plot only places the pen.
        trap(s.plot(at(LogoPen.x, LogoPen.y), Black));
        for (std::string_view strokes : letter.strokes) {
            if (!strokes.empty()) trap(s.drawCommands(strokes));
        }
        LogoPen.x += letter.advance;
    }
}

void printLine(const TextLine& line) {
    Screen& s = screen();
    trap(s.locate(line.row, line.column));
    trap(s.printText(line.text, true));
}

void drawTextAndProductBox() {
    for (const TextLine& line : PuzzleLines) printLine(line);
    trap(screen().line(at(170, 124), at(476, 168), White, LineKind::Box));
    printLine(ProductLine);
    printLine(CopyrightLine);
}

void drawFlagPanel() {
    Screen& s = screen();
    trap(s.setViewport(16, 301, 624, 443, White));
    trap(s.setWindow(0, 0, 71, 36));
    trap(s.line(at(0, 0), at(71, 36), Red, LineKind::Box));
    trap(s.line(at(0, 0), at(23, 36), Red, LineKind::FilledBox));
    trap(s.line(at(50, 0), at(71, 36), Red, LineKind::FilledBox));
    s.resetWindow();
}

void drawLeaf() {
    Screen& s = screen();
    trap(s.setViewport(216, 309, 441, 435));
    trap(s.setWindow(0, 0, 45, 31));
    // Each line after the first goes on from where the previous one ended.
    trap(s.line(at(LeafOutline[0].x, LeafOutline[0].y), at(LeafOutline[1].x, LeafOutline[1].y), Red));
    for (std::size_t i = 2; i < std::size(LeafOutline); ++i) {
        trap(s.line(std::nullopt, at(LeafOutline[i].x, LeafOutline[i].y), Red));
    }
    trap(s.paint(at(LeafSeed.x, LeafSeed.y), Red, Red));
    s.resetWindow();
    trap(s.setViewport(0, 0, 639, 479));
}

void drawEmblem() {
    Screen& s = screen();
    trap(s.plot(at(40, 314)));
    std::string emblem;
    emblem += EmblemTurn;
    emblem += EmblemTile;
    emblem += EmblemInnerTile;
    emblem += EmblemMonogram;
    emblem += EmblemPageEdge;
    trap(s.drawCommands(emblem));
    trap(s.drawCommands(EmblemNameScale));
    trap(s.drawCommands(EmblemName));
}

}  // namespace

void showTitleScreen() {
    drawFramesAndBand();
    drawLogo();
    drawTextAndProductBox();
    drawFlagPanel();
    drawLeaf();
    drawEmblem();
}

}  // namespace quillmark
