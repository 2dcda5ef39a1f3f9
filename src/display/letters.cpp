// The letters in the board's cells: the 26 outline glyphs, drawing and erasing a cell, typing, the space bar.
#include <string_view>

#include "display/display.h"
#include "game/error_trap.h"
#include "platform/screen.h"
#include "puzzle/puzzle.h"

namespace quillmark {

std::array<std::string, 27> LetterGlyphs;
std::int16_t LetterColour = 1;

namespace {

constexpr int CellBackground = 7;
constexpr int GridColour = 0;
constexpr int FirstGlyph = 1;
constexpr int LastGlyph = 26;
constexpr int GlyphP = 16;
constexpr int GlyphR = 18;

// The glyph strings, indexed like LetterGlyphs. R has no string of its own: it is P with one more stroke.
// clang-format off
constexpr std::array<std::string_view, 27> GlyphStrings = {
    "",                                   // entry 0 stays empty
    "br2u5nr8u3e4f4d8",                   // A
    "br2r4e2u2h2nl4e2u2h2l4d12",          // B
    "br3r4e2u1bu7u1h1l5g2d8f2",           // C
    "br2r6e3u6h3l5nl1d12",                // D
    "br2nr6u6nr4u6r6",                    // E
    "br2u6nr4u6r6",                       // F
    "br4bu4u1r4d3g2l4h2u8e2r5f1d1",       // G
    "br2u6nr6u6br6d12",                   // H
    "br5r1nr1u12nl1r1",                   // I
    "br2bu3r1nr1d2f1r2e1u11nl2r1",        // J
    "br1r1u6r1ne6r2f4d2bl1bh6u6l1",       // K
    "br8nu2l6nu1br1u12l1d1",              // L
    "br2u12bd1f4e4nu1d11",                // M
    "br2u12bd2f8nu10d2",                  // N
    "br3r4e2u8h2l4g2d8f2",                // O
    "br4u12r5f1d4g1l5",                   // P
    "br3nh1r4e2u8h2l4g2d8f1e2r3f3",       // Q
    "",                                   // R: entry 16 followed by "f6"
    "br2bu3d1f2r4e2u2h2l4h2u2e2r4f2d1",   // S
    "br2bu11u1r8d1bl4nu1d11nl1r1",        // T
    "br2bu2nu10f2r4e2u10",                // U
    "br2bu4nu8f4e4u8",                    // V
    "br2bu1nu11f1e3f3e1u11",              // W
    "br2u2e8u2bl8d2f8d2",                 // X
    "br2bu12d4f3d5nl1r1br2bu12d4g3",      // Y
    "br2bu11u1r8d2g8d2r8u1",              // Z
};
// clang-format on

// The colour command in front of every glyph names the letter colour variable, so the colour is read
// when the letter is drawn.
constexpr std::string_view LetterColourCommand = "c=LetterColour;";

// The letter pen point of the current cell: one unit right of the cell origin, two above the cursor bar.
Point letterPenPoint() {
    const CellPosition origin = CursorState.CellOrigin;
    return at(origin.x + 1, origin.y - 2);
}

// CellEntries has no entry for a cursor cell outside the board, which only a damaged progress file gives.
bool cursorOnBoard() {
    return CursorState.CursorCell >= 1 && CursorState.CursorCell <= WhiteCellCount;
}

}  // namespace

void fillLetterGlyphs() {
    for (int i = FirstGlyph; i <= LastGlyph; ++i) LetterGlyphs[i] = std::string(GlyphStrings[i]);
    LetterGlyphs[GlyphR] = LetterGlyphs[GlyphP] + "f6";
}

void drawLetter(const std::string& letter) {
    // Placing the pen with a background pixel changes nothing visible: no glyph marks its start.
    trap(screen().plot(letterPenPoint(), CellBackground));
    if (letter.empty()) return;
    const int index = static_cast<unsigned char>(letter[0]) - 64;
    if (index < FirstGlyph || index > LastGlyph) return;
    LetterColour = 1;
    // Bound on every letter: the Screen may have been replaced since the last one.
    screen().bindDrawVariable("LetterColour", &LetterColour);
    std::string commands(LetterColourCommand);
    commands += LetterGlyphs[index];
    trap(screen().drawCommands(commands));
}

void drawLetter() {
    if (!cursorOnBoard()) return;
    drawLetter(CellEntries[CursorState.CursorCell]);
}

void eraseCell() {
    trap(screen().plot(letterPenPoint(), CellBackground));
    // Every glyph has a pixel in each of its rows, so the fill climbs through the whole letter; the rows
    // below the pen point are already all grey and stop it before it reaches the cursor bar.
    trap(screen().paint(stepBy(0, 0), CellBackground, GridColour));
    drawCursorBar();
}

void enterLetter(const std::string& key) {
    // A string comparison: special keys begin with character 0 and sort before "A".
    if (key < "A" || key > "Z") return;
    if (!cursorOnBoard()) return;
    if (!CellEntries[CursorState.CursorCell].empty()) eraseCell();
    CellEntries[CursorState.CursorCell] = key;
    drawLetter(key);
}

void clearEntry() {
    if (!cursorOnBoard()) return;
    eraseCell();
    CellEntries[CursorState.CursorCell] = "";
}

void resetDisplayState() {
    for (auto& glyph : LetterGlyphs) glyph.clear();
    LetterColour = 1;
}

}  // namespace quillmark
