// The program's own screens: title, board screen, letters in the cells, the side panel.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillmark {

// Indexed 1..26 for "A".."Z"; entry 0 stays empty. Filled by fillLetterGlyphs.
extern std::array<std::string, 27> LetterGlyphs;
// The colour letters are drawn in, referenced by the glyph strings' "c=" command; 1 before every letter.
extern std::int16_t LetterColour;

// Where the next letter of a logo starts (single precision, like the coordinates it is plotted at);
// set by the title logo and again by the header logo of the board screen before their first letter.
struct LogoPoint {
    float x = 0;
    float y = 0;
};
extern LogoPoint LogoPen;

void showTitleScreen();

// The clue-number digits 0..9: each starts on its base line, draws within 7 pixel rows at one pixel
// per unit and ends with a blind move to where the next digit starts.
extern const std::array<std::string_view, 10> DigitGlyphs;

void drawBoardScreen();
void drawCaption();
void drawKeyLegend();

void fillLetterGlyphs();
// Draws the glyph of a one-character text at the current cell's letter pen point; nothing for "" or a
// character outside "A".."Z". Without an argument it draws the current cell's entry of CellEntries.
void drawLetter(const std::string& letter);
void drawLetter();
void eraseCell();
void enterLetter(const std::string& key);
void clearEntry();

void showAdvert();
void showSolution();
void showSavePrompt();
void showContinuePrompt();

// Back to the state at program start (empty glyph table); for tests and a new run.
void resetDisplayState();

}  // namespace quillmark
